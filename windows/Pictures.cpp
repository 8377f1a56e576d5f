// SPDX-License-Identifier: MIT
#include "windows/Pictures.h"

#include "core/Lauta.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QtEndian>
#include <QVersionNumber>

namespace {

int DeviceScale() {
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0 ? 2 : 1;
}

// A picture as the build puts it in the resources (tools/rawpictures): little-endian 32-bit
// words, its width, its height and 1 when it has transparency, then its pixels row by row,
// each 0xAARRGGBB. Copying them is all the work: no decoder runs before the first frame.
// A null picture when the resource is missing or not of that shape.
QImage ReadPicture(const QString& name) {
    const QByteArray bytes = QResource(QStringLiteral(":/%1.argb").arg(name)).uncompressedData();
    constexpr qsizetype kHeader = 3 * 4;
    constexpr quint32 kLargest = 4096;
    if (bytes.size() < kHeader)
        return {};
    const auto* words = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 width = qFromLittleEndian<quint32>(words);
    const quint32 height = qFromLittleEndian<quint32>(words + 4);
    const bool transparent = qFromLittleEndian<quint32>(words + 8) != 0;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest ||
        bytes.size() != kHeader + qsizetype{width} * height * 4)
        return {};
    QImage picture(static_cast<int>(width), static_cast<int>(height),
                   transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        qFromLittleEndian<quint32>(words + kHeader + qsizetype{y} * width * 4, width,
                                   picture.scanLine(y));
    return picture;
}

} // namespace

// Each picture is read once; the windows share it (the help shows the board's tiles).
QImage LoadPicture(const QString& name) {
    static QHash<QString, QImage> loaded;
    const int scale = DeviceScale();
    const QString key = QString::number(scale) + name;
    if (const auto found = loaded.constFind(key); found != loaded.constEnd())
        return *found;
    QImage picture;
    if (scale == 2) {
        picture = ReadPicture(name + QStringLiteral("@2x"));
        if (!picture.isNull())
            picture.setDevicePixelRatio(2.0);
    }
    if (picture.isNull())
        picture = ReadPicture(name);
    loaded.insert(key, picture);
    return picture;
}

std::vector<QImage> TilePictures() {
    std::vector<QImage> tiles;
    for (int value = 0; value <= lauta::Taysi; ++value)
        tiles.push_back(LoadPicture(QStringLiteral("tile-%1").arg(value)));
    return tiles;
}

namespace {

// The program's icon, drawn at a few sizes, each drawing read the first time that the
// platform asks for a size it serves. A size between drawings is the next larger drawing
// scaled down; a size above them all is the largest drawing.
class ProgramIconEngine : public QIconEngine {
public:
    ProgramIconEngine() : read_(std::make_shared<QHash<QString, QPixmap>>()) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return InDevicePixels(size, mode, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        return InDevicePixels(QtAsksInLogicalPixels() ? size * scale : size, mode, scale);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = DrawingFor(size, 1.0).side;
        const QSize drawn(side, side);
        if (side > size.width() || side > size.height())
            return drawn.scaled(size, Qt::KeepAspectRatio);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, InDevicePixels(rect.size() * scale, mode, scale));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const Drawing& drawing : kDrawings)
            sizes.append(QSize(drawing.side, drawing.side));
        return sizes;
    }

    bool isNull() override { return false; }

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

private:
    struct Drawing {
        int side;         // in device pixels
        const char* name; // of the picture in the resources
    };
    static constexpr Drawing kDrawings[] = {
        {16, "icon-16"}, {24, "icon-24"}, {32, "icon"}, {48, "icon-48"}, {64, "icon-64"}};
    // The 32-pixel icon as drawn for a screen scaled by two.
    static constexpr Drawing kSharp32 = {64, "icon@2x"};

    ProgramIconEngine(const ProgramIconEngine& other) : QIconEngine(other), read_(other.read_) {}

    // The size that QIcon hands to scaledPixmap() is in device pixels up to Qt 6.7 and in
    // logical pixels from Qt 6.8 on. What counts is the Qt that the program runs with.
    static bool QtAsksInLogicalPixels() {
        static const bool logical = QLibraryInfo::version() >= QVersionNumber(6, 8);
        return logical;
    }

    // The picture for `size` device pixels on a screen scaled by `scale`.
    QPixmap InDevicePixels(const QSize& size, QIcon::Mode mode, qreal scale) {
        if (size.isEmpty())
            return {};
        QPixmap picture = Read(DrawingFor(size, scale));
        if (picture.width() > size.width() || picture.height() > size.height())
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal)
            return picture;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, picture, &option);
    }

    // The smallest drawing that covers `size`, or the largest one.
    static Drawing DrawingFor(const QSize& size, qreal scale) {
        const int wanted = std::max(size.width(), size.height());
        if (scale >= 2.0 && wanted == kSharp32.side && qFuzzyCompare(wanted / scale, 32.0))
            return kSharp32;
        for (const Drawing& drawing : kDrawings)
            if (drawing.side >= wanted)
                return drawing;
        return kDrawings[std::size(kDrawings) - 1];
    }

    QPixmap Read(const Drawing& drawing) {
        const QString name = QString::fromLatin1(drawing.name);
        if (const auto found = read_->constFind(name); found != read_->constEnd())
            return *found;
        // Kept in the picture's own format: the X platform hands each size to the window
        // manager as ARGB32, at each native window's creation, twice.
        const QPixmap picture = QPixmap::fromImage(ReadPicture(name), Qt::NoFormatConversion);
        read_->insert(name, picture);
        return picture;
    }

    // The sizes read so far, shared by every copy of the icon.
    std::shared_ptr<QHash<QString, QPixmap>> read_;
};

} // namespace

// The large sizes are for the desktop's menus and come from the installed icon theme;
// handing them to every window would only slow the start.
QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}
