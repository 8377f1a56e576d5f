/*
 * Loads pictures from the program's resources and builds the tile set, the empty board and the
 * icon from them. LoadPicture and EmptyBoardPicture both ask DeviceScale, so the board and the
 * cell drawn on it aim at the same sharpness.
 */
#include "ui/Pictures.h"

#include "game/Lauta.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

int DeviceScale() {
    // Any ratio above 1 counts as 2, so 1.25 gets the double-size pictures; without an application
    // object the scale is 1.
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0 ? 2 : 1;
}

} // namespace

QImage LoadPicture(const QString& name) {
    if (DeviceScale() == 2) {
        QImage sharp(QStringLiteral(":/%1@2x.png").arg(name));
        if (!sharp.isNull()) {
            // Keeps the logical size: 80 pixels at ratio 2 are drawn as 40 units.
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QImage(QStringLiteral(":/%1.png").arg(name));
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
    // Set before the painter starts, so the cell positions below are in logical units and need no
    // scale factor.
    board.setDevicePixelRatio(scale);
    const QImage cell = LoadPicture(QStringLiteral("board-cell"));
    QPainter painter(&board);
    for (int x = 0; x < lauta::Koko; ++x)
        for (int y = 0; y < lauta::Koko; ++y)
            painter.drawImage(QPoint(x * lauta::RuudunKoko, y * lauta::RuudunKoko), cell);
    return board;
}

QIcon ProgramIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icon.png"));
    icon.addFile(QStringLiteral(":/icon@2x.png"));
    for (int size : {16, 24, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon-%1.png").arg(size));
    return icon;
}
