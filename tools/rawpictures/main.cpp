// SPDX-License-Identifier: MIT
// Turns the game's drawings (PNG) into the raw pictures that the program carries, so that
// the program never decodes a PNG:
//
//   pomppeli_rawpictures OUT_DIR DRAWING.png...
//
// writes OUT_DIR/NAME.argb for each DRAWING NAME.png. A raw picture is little-endian 32-bit
// words: its width, its height, 1 when it has transparency (else 0), then its pixels row by
// row, each 0xAARRGGBB as the drawing holds it (not premultiplied).
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>

namespace {

void AppendWord(QByteArray& bytes, quint32 word) {
    char little[4];
    qToLittleEndian(word, little);
    bytes.append(little, sizeof little);
}

QByteArray RawPicture(QImage drawing) {
    const bool transparent = drawing.hasAlphaChannel();
    drawing.convertTo(QImage::Format_ARGB32);
    QByteArray bytes;
    bytes.reserve(12 + drawing.width() * drawing.height() * 4);
    AppendWord(bytes, static_cast<quint32>(drawing.width()));
    AppendWord(bytes, static_cast<quint32>(drawing.height()));
    AppendWord(bytes, transparent ? 1 : 0);
    for (int y = 0; y < drawing.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
        for (int x = 0; x < drawing.width(); ++x)
            AppendWord(bytes, row[x]);
    }
    return bytes;
}

bool Convert(const QString& drawingPath, const QDir& outDir) {
    const QImage drawing(drawingPath, "PNG");
    if (drawing.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(drawingPath));
        return false;
    }
    QSaveFile raw(outDir.filePath(QFileInfo(drawingPath).completeBaseName() + ".argb"));
    if (!raw.open(QIODevice::WriteOnly) || raw.write(RawPicture(drawing)) < 0 || !raw.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(raw.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR DRAWING.png...\n", argv[0]);
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    if (!outDir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i)
        if (!Convert(QString::fromLocal8Bit(argv[i]), outDir))
            return 1;
    return 0;
}
