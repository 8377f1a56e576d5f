#include "windows/Pictures.h"

#include "core/Lauta.h"

#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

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

QImage EmptyBoardPicture() {
    const int scale = DeviceScale();
    QImage board(lauta::LaudanKoko * scale, lauta::LaudanKoko * scale, QImage::Format_RGB32);
    board.setDevicePixelRatio(scale);
    const QImage cell = LoadPicture(QStringLiteral("board-cell"));
    QPainter painter(&board);
    for (int x = 0; x < lauta::Koko; ++x)
        for (int y = 0; y < lauta::Koko; ++y)
            painter.drawImage(QPoint(x * lauta::RuudunKoko, y * lauta::RuudunKoko), cell);
    return board;
}

QIcon ProgramIcon() {
    RegisterPictures();
    QIcon icon;
    const auto add = [&icon](const QString& path) {
        icon.addPixmap(QPixmap::fromImage(ReadPng(path)));
    };
    add(QStringLiteral(":/icon.png"));
    add(QStringLiteral(":/icon@2x.png"));
    // The large sizes are for the desktop's menus and come from the installed icon theme;
    // handing them to every window would only slow the start.
    for (int size : {16, 24, 48, 64})
        add(QStringLiteral(":/icon-%1.png").arg(size));
    return icon;
}
