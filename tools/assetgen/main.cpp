// SPDX-License-Identifier: MIT
// Draws every picture of the game and writes them as PNG files, with the Qt
// resource file that lists them, into the directory given as the first
// argument, and the desktop's scalable and symbolic icons as SVG files into
// the second. The output depends on nothing but this code, the Qt version and
// the Liberation fonts: no clock, fixed seeds.

#include "Canvas.h"
#include "CellPictures.h"
#include "HelpPictures.h"
#include "Icon.h"
#include "Portrait.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <utility>

using namespace assetgen;

namespace {

QString scaledName(const QString& name, int scale) {
    return scale == 1 ? name + ".png" : name + QString("@%1x.png").arg(scale);
}

class AssetWriter {
public:
    explicit AssetWriter(const QDir& directory) : directory_(directory) {}

    void write(const QImage& image, const QString& fileName, bool opaque) {
        if (savePng(image, directory_.filePath(fileName), opaque)) {
            written_ << fileName;
        } else {
            std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(fileName));
            failed_ = true;
        }
    }

    // The resource file puts every picture at the root, under its file name.
    void writeResourceList(const QString& fileName) {
        QStringList names = written_;
        names.sort();
        QString text = "<!DOCTYPE RCC>\n<!-- SPDX-License-Identifier: MIT -->\n"
                       "<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
        for (const QString& name : names) {
            text += "    <file>" + name + "</file>\n";
        }
        text += "</qresource>\n</RCC>\n";
        QFile file(directory_.filePath(fileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(text.toUtf8()) < 0) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(fileName));
            failed_ = true;
        }
    }

    bool failed() const { return failed_; }

private:
    QDir directory_;
    QStringList written_;
    bool failed_ = false;
};

void writeCellPictures(AssetWriter& writer, int scale) {
    writer.write(drawBlankCell(scale), scaledName("board-cell", scale), true);
    for (int value = 0; value <= 10; ++value) {
        writer.write(drawTile(value, scale).image, scaledName(QString("tile-%1").arg(value), scale),
                     true);
    }
}

void writeIcons(AssetWriter& writer) {
    writer.write(drawIcon(32, IconStyle::Crisp), "icon.png", false);
    writer.write(drawIcon(64, IconStyle::Crisp), "icon@2x.png", false);
    for (const int size : {16, 24}) {
        writer.write(drawIcon(size, IconStyle::Crisp), QString("icon-%1.png").arg(size), false);
    }
    for (const int size : {48, 64, 128, 256}) {
        writer.write(drawIcon(size, IconStyle::Smooth), QString("icon-%1.png").arg(size), false);
    }
}

// The names under which the icon theme looks the icons up: the desktop entry's name.
bool writeDesktopIcons(const QDir& directory) {
    const QString name = "fi.hurjapomppeli.HurjaPomppeli";
    bool written = true;
    for (const auto& [fileName, content] : {std::pair{name + ".svg", iconSvg()},
                                            std::pair{name + "-symbolic.svg", symbolicIconSvg()}}) {
        QFile file(directory.filePath(fileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(content) != content.size()) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(fileName));
            written = false;
        }
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen ASSET-DIRECTORY ICON-DIRECTORY\n");
        return 2;
    }
    QDir directory(QString::fromLocal8Bit(argv[1]));
    QDir iconDirectory(QString::fromLocal8Bit(argv[2]));
    for (const QDir& dir : {directory, iconDirectory}) {
        if (!dir.mkpath(".")) {
            std::fprintf(stderr, "assetgen: cannot create %s\n", qPrintable(dir.path()));
            return 1;
        }
    }
    AssetWriter writer(directory);
    for (const int scale : {1, 2}) {
        writeCellPictures(writer, scale);
        writer.write(drawPortrait(scale), scaledName("portrait", scale), true);
        writer.write(drawHelpClick(scale), scaledName("help-click", scale), true);
        writer.write(drawHelpArrow(scale), scaledName("help-arrow", scale), true);
    }
    writeIcons(writer);
    writer.writeResourceList("assets.qrc");
    const bool iconsWritten = writeDesktopIcons(iconDirectory);
    return writer.failed() || !iconsWritten ? 1 : 0;
}
