// SPDX-License-Identifier: MIT
#include "windows/Pictures.h"

#include "core/Lauta.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace {

int DeviceScale() {
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0 ? 2 : 1;
}

// Every picture is a PNG: saying so spares loading each image plugin to guess the format.
QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

// The pictures are compiled into a static library, from which the linker drops them unless
// they are registered by name.
static void RegisterPictures() {
    static bool registered = false;
    if (!registered) {
        Q_INIT_RESOURCE(assets);
        registered = true;
    }
}

// Each picture is decoded once; the windows share it (the help shows the board's tiles).
QImage LoadPicture(const QString& name) {
    RegisterPictures();
    static QHash<QString, QImage> loaded;
    const int scale = DeviceScale();
    const QString key = QString::number(scale) + name;
    if (const auto found = loaded.constFind(key); found != loaded.constEnd())
        return *found;
    QImage picture;
    if (scale == 2) {
        picture = ReadPng(QStringLiteral(":/%1@2x.png").arg(name));
        if (!picture.isNull())
            picture.setDevicePixelRatio(2.0);
    }
    if (picture.isNull())
        picture = ReadPng(QStringLiteral(":/%1.png").arg(name));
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

// The program's icon, drawn at a few sizes, each drawing decoded the first time that the
// platform asks for a size it serves. A size between drawings is the next larger drawing
// scaled down; a size above them all is the largest drawing.
class ProgramIconEngine : public QIconEngine {
public:
    ProgramIconEngine() : decoded_(std::make_shared<QHash<QString, QPixmap>>()) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        if (size.isEmpty())
            return {};
        QPixmap picture = Decoded(DrawingFor(size, scale));
        if (picture.width() > size.width() || picture.height() > size.height())
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal)
            return picture;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, picture, &option);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = DrawingFor(size, 1.0).side;
        const QSize drawn(side, side);
        if (side > size.width() || side > size.height())
            return drawn.scaled(size, Qt::KeepAspectRatio);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap picture = scaledPixmap(rect.size() * scale, mode, state, scale);
        painter->drawPixmap(rect, picture);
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
        int side; // in device pixels
        const char* path;
    };
    static constexpr Drawing kDrawings[] = {{16, ":/icon-16.png"},
                                            {24, ":/icon-24.png"},
                                            {32, ":/icon.png"},
                                            {48, ":/icon-48.png"},
                                            {64, ":/icon-64.png"}};
    // The 32-pixel icon as drawn for a screen scaled by two.
    static constexpr Drawing kSharp32 = {64, ":/icon@2x.png"};

    ProgramIconEngine(const ProgramIconEngine& other)
        : QIconEngine(other), decoded_(other.decoded_) {}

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

    QPixmap Decoded(const Drawing& drawing) {
        const QString path = QString::fromLatin1(drawing.path);
        if (const auto found = decoded_->constFind(path); found != decoded_->constEnd())
            return *found;
        RegisterPictures();
        const QPixmap picture = QPixmap::fromImage(ReadPng(path));
        decoded_->insert(path, picture);
        return picture;
    }

    // Shared by every copy of the icon.
    std::shared_ptr<QHash<QString, QPixmap>> decoded_;
};

} // namespace

// The large sizes are for the desktop's menus and come from the installed icon theme;
// handing them to every window would only slow the start.
QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}
