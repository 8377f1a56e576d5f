// SPDX-License-Identifier: MIT
// The game as a desktop application: on a screen scaled by two the layout keeps its logical
// sizes and every picture is held and shown at the screen's own resolution, copied and never
// resampled; and the windows carry the name of the installed menu entry.
#include "TestSupport.h"

#include "platform/Application.h"
#include "windows/HurjaPomppeli.h"
#include "windows/Pictures.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>

namespace {

constexpr int kScale = 2;
constexpr int kCell = lauta::RuudunKoko;
const QColor kSilver(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);

// What the screen shows of a widget, in device pixels.
QImage DevicePixels(QWidget* widget) {
    const QPixmap shot = widget->grab();
    EXPECT_EQ(shot.devicePixelRatio(), kScale);
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Opaque(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// The double-resolution drawing of a picture, straight from the resources.
QImage SharpDrawing(const QString& name) {
    return QImage(QStringLiteral(":/%1@2x.png").arg(name));
}

QImage TileDrawing(int value) {
    return SharpDrawing(QStringLiteral("tile-%1").arg(value));
}

// A cell of the board canvas, in device pixels.
QImage CanvasCell(int x, int y) {
    return Opaque(frmPomppeli->imLauta->Picture().copy(x * kCell * kScale, y * kCell * kScale,
                                                       kCell * kScale, kCell * kScale));
}

// The run of device pixels of one colour that starts at `from` and goes in direction `step`.
int RunLength(const QImage& image, QPoint from, QPoint step, const QColor& colour) {
    int length = 0;
    for (QPoint p = from; image.rect().contains(p) && image.pixelColor(p) == colour; p += step)
        ++length;
    return length;
}

class HighDpi : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qGuiApp->devicePixelRatio(), kScale) << "the screen is not scaled by two";
    }

    ScratchDirectory scratch;
    WindowSet windows;
};

TEST_F(HighDpi, BoardCanvasHoldsTwiceThePixelsOfItsLogicalSize) {
    const QImage shown = frmPomppeli->imLauta->grab().toImage();
    const QImage& board = frmPomppeli->imLauta->Picture();
    EXPECT_EQ(shown.convertToFormat(board.format()), board) << "the screen shows the picture";
    EXPECT_EQ(board.devicePixelRatio(), kScale);
    EXPECT_EQ(board.size(), QSize(lauta::LaudanKoko, lauta::LaudanKoko) * kScale);
    EXPECT_EQ(frmPomppeli->imLauta->size(), QSize(lauta::LaudanKoko, lauta::LaudanKoko));

    const QImage cell = Opaque(SharpDrawing(QStringLiteral("board-cell")));
    ASSERT_EQ(cell.size(), QSize(kCell, kCell) * kScale);
    for (int x = 0; x < lauta::Koko; ++x)
        for (int y = 0; y < lauta::Koko; ++y)
            ASSERT_EQ(CanvasCell(x, y), cell) << "blank cell " << x << "," << y;
}

TEST_F(HighDpi, EveryTileIsDrawnIntoTheBoardAsItsSharpDrawing) {
    for (int value = 0; value <= lauta::Taysi; ++value) {
        const int x = value % lauta::Koko;
        frmPomppeli->ilKivet->Draw(frmPomppeli->imLauta->Canvas(), x * kCell, 5 * kCell, value);
        const QImage cell = CanvasCell(x, 5);
        EXPECT_EQ(cell, Opaque(TileDrawing(value))) << "tile " << value;

        // The sunken edge of the cell frame, at mid height and mid width of the cell.
        const int middle = kCell * kScale / 2;
        const int last = kCell * kScale - 1;
        EXPECT_EQ(RunLength(cell, {0, middle}, {1, 0}, kSilver), kScale) << "tile " << value;
        EXPECT_EQ(RunLength(cell, {kScale, middle}, {1, 0}, kDarkGrey), kScale) << "tile " << value;
        EXPECT_EQ(RunLength(cell, {middle, 0}, {0, 1}, kDarkGrey), kScale) << "tile " << value;
        EXPECT_EQ(RunLength(cell, {last, middle}, {-1, 0}, kWhite), kScale) << "tile " << value;
        EXPECT_EQ(RunLength(cell, {middle, last}, {0, -1}, kSilver), kScale) << "tile " << value;
        EXPECT_EQ(RunLength(cell, {middle, last - kScale}, {0, -1}, kWhite), kScale)
            << "tile " << value;
    }
}

TEST_F(HighDpi, BoardOfASeriesIsOnScreenPixelForPixel) {
    frmPomppeli->Show();
    frmPomppeli->btnUusiPeliClick(frmPomppeli);
    ProcessEvents();

    for (int x = 0; x < lauta::Koko; ++x)
        for (int y = 0; y < lauta::Koko; ++y)
            ASSERT_EQ(CanvasCell(x, y), Opaque(TileDrawing(frmPomppeli->Kulku.Ruudut()[x][y])))
                << "cell " << x << "," << y;
    // The keyboard's cursor, shown as the window opened with the focus on the board, lies
    // over the picture; without it the screen shows the picture alone.
    frmPomppeli->imLauta->SetFrame({});
    ProcessEvents();
    EXPECT_EQ(DevicePixels(frmPomppeli->imLauta), Opaque(frmPomppeli->imLauta->Picture()));
}

TEST_F(HighDpi, TapLandsOnTheCellUnderThePointer) {
    frmPomppeli->Show();
    frmPomppeli->btnUusiPeliClick(frmPomppeli);
    // A legal tap whose right-hand neighbour is not empty, so that the tap shows.
    int tapX = -1, tapY = -1;
    for (int x = 0; x + 1 < lauta::Koko && tapX < 0; ++x)
        for (int y = 0; y < lauta::Koko && tapX < 0; ++y)
            if (frmPomppeli->Kulku.SiirtoLaillinen(x, y) &&
                frmPomppeli->Kulku.Ruudut()[x + 1][y] > 0)
                tapX = x, tapY = y;
    ASSERT_GE(tapX, 0) << "a fresh board always has a legal tap";
    const int before = frmPomppeli->Kulku.Ruudut()[tapX + 1][tapY];

    MessageBoxCloser boxes;
    const QPoint centre(tapX * kCell + kCell / 2, tapY * kCell + kCell / 2);
    QTest::mouseClick(frmPomppeli->imLauta, Qt::LeftButton, {}, centre);
    ProcessEvents();

    EXPECT_EQ(frmPomppeli->Kulku.Pisteet(), 1);
    if (frmPomppeli->Kulku.PeliKaynnissa() == 1) { // unless the tap cleared the board
        EXPECT_EQ(frmPomppeli->Kulku.Ruudut()[tapX + 1][tapY], before - 1);
        EXPECT_EQ(CanvasCell(tapX + 1, tapY), Opaque(TileDrawing(before - 1)));
    }
}

TEST_F(HighDpi, PanelFramesScaleWithTheLayout) {
    frmPomppeli->Show();
    ProcessEvents();
    const QImage window = DevicePixels(frmPomppeli);
    EXPECT_EQ(window.size(), frmPomppeli->size() * kScale);

    for (const QWidget* bevel :
         {static_cast<QWidget*>(frmPomppeli->Bevel1), static_cast<QWidget*>(frmPomppeli->Bevel2)}) {
        const QRect edge(bevel->geometry().topLeft() * kScale, bevel->size() * kScale);
        const QPoint middle = edge.center();
        EXPECT_EQ(RunLength(window, {edge.left(), middle.y()}, {1, 0}, kDarkGrey), kScale);
        EXPECT_EQ(RunLength(window, {middle.x(), edge.top()}, {0, 1}, kDarkGrey), kScale);
        EXPECT_EQ(RunLength(window, {edge.right(), middle.y()}, {-1, 0}, kWhite), kScale);
        EXPECT_EQ(RunLength(window, {middle.x(), edge.bottom()}, {0, -1}, kWhite), kScale);
    }
}

TEST_F(HighDpi, PicturesAreTheSharpDrawingsAtTheirLogicalSize) {
    const struct {
        const char* name;
        TImage* image;
    } pictures[] = {
        {"icon", frmPomppeli->Image2},
        {"portrait", frmNewscore->Image1},
    };
    for (const auto& picture : pictures) {
        const QString name = QString::fromLatin1(picture.name);
        const QImage sharp = SharpDrawing(name);
        ASSERT_FALSE(sharp.isNull()) << picture.name;
        EXPECT_EQ(picture.image->Picture().devicePixelRatio(), kScale) << picture.name;
        EXPECT_EQ(picture.image->Picture(), sharp) << picture.name;
        EXPECT_EQ(picture.image->size(), QImage(QStringLiteral(":/%1.png").arg(name)).size())
            << picture.name;
    }
}

TEST_F(HighDpi, HelpPicturesAreAllSharpAndShownPixelForPixel) {
    frmHelp->Show();
    ProcessEvents();
    int pictures = 0;
    // TImage has no meta-object of its own: findChildren<TImage*>() would yield every widget.
    for (QWidget* child : frmHelp->findChildren<QWidget*>()) {
        auto* image = dynamic_cast<TImage*>(child);
        if (!image)
            continue;
        ++pictures;
        const QString where = QStringLiteral("picture at %1,%2").arg(image->x()).arg(image->y());
        EXPECT_EQ(image->Picture().devicePixelRatio(), kScale) << where.toStdString();
        EXPECT_EQ(image->Picture().size(), image->size() * kScale) << where.toStdString();
        if (!image->Picture().hasAlphaChannel()) {
            EXPECT_EQ(DevicePixels(image), Opaque(image->Picture())) << where.toStdString();
        }
    }
    EXPECT_GT(pictures, 0);
}

// Asked for a logical size at the screen's ratio, the icon answers with the drawing that has
// as many pixels as the screen, never an enlarged smaller one; painted, it shows the same.
TEST_F(HighDpi, ProgramIconHasADrawingAtTheScreensResolution) {
    const struct {
        int side;
        const char* drawing;
    } cases[] = {{16, ":/icon.png"}, {24, ":/icon-48.png"}, {32, ":/icon@2x.png"}};
    const QIcon icon = QGuiApplication::windowIcon();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        const QSize logical(c.side, c.side);
        // Premultiplied, as a pixmap holds it: a round trip rounds the faint edge pixels.
        const QImage drawing = QImage(QString::fromLatin1(c.drawing))
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(drawing.size(), logical * kScale);

        const QPixmap asked = icon.pixmap(logical, kScale);
        EXPECT_EQ(asked.size(), logical * kScale);
        EXPECT_EQ(asked.devicePixelRatio(), kScale);
        EXPECT_EQ(asked.toImage().convertToFormat(drawing.format()), drawing);

        QImage painted(logical * kScale, drawing.format());
        painted.setDevicePixelRatio(kScale);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        icon.paint(&painter, QRect(QPoint(0, 0), logical));
        painter.end();
        painted.setDevicePixelRatio(1.0);
        EXPECT_EQ(painted, drawing);
    }
}

// ---- Desktop identity

// The value of a key of the [Desktop Entry] group, without translations.
QString DesktopEntryKey(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

TEST(DesktopIdentity, WindowsCarryTheNameOfTheShippedMenuEntry) {
    ScratchDirectory scratch;
    WindowSet windows;
    const QString entry = QStringLiteral(POMPPELI_PACKAGING_DIR "/%1.desktop")
                              .arg(QGuiApplication::desktopFileName());
    ASSERT_TRUE(QFile::exists(entry)) << entry.toStdString();
    EXPECT_EQ(DesktopEntryKey(entry, QStringLiteral("Icon")), QGuiApplication::desktopFileName());
    EXPECT_EQ(DesktopEntryKey(entry, QStringLiteral("StartupWMClass")),
              QCoreApplication::applicationName())
        << "the window class groups the windows under the entry";
    EXPECT_EQ(DesktopEntryKey(entry, QStringLiteral("Name")), QString::fromUtf8(kOhjelmanNimi));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    KeepAwayFromThePlayersFolders();
    testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
