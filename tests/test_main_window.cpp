// SPDX-License-Identifier: MIT
// Start-up, the window set and the main window's layout.
#include "TestAccess.h"
#include "TestSupport.h"

#include "core/Asetukset.h"
#include "core/ScoreCodec.h"
#include "platform/Application.h"
#include "windows/frmScores.h"
#include "windows/Pictures.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Tyyli.h"
#include "windows/Versio.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

namespace {

class MainWindow : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    WindowSet windows;
};

} // namespace

TEST_F(MainWindow, StartUpCreatesFiveHiddenWindowsWithTheMainOneFirst) {
    EXPECT_EQ(TheApplication().Title(), QStringLiteral("Hehkuvainen HurjaPomppeli -peli"));
    EXPECT_EQ(TheApplication().MainForm(), frmPomppeli);
    const std::vector<std::pair<QWidget*, QString>> windows = {
        {frmPomppeli, QStringLiteral("Hehkuvainen HurjaPomppeli -peli")},
        {frmHighscore, QStringLiteral("Parhaat pelisarjat")},
        {frmNewscore, QStringLiteral("Pääsit listalle!")},
        {frmAsetus, QStringLiteral("Yksittäisen pelin asetukset")},
        {frmHelp, QStringLiteral("Peliohjeet")},
    };
    for (const auto& [window, caption] : windows) {
        ASSERT_NE(window, nullptr) << caption.toStdString();
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_FALSE(window->isVisible()) << caption.toStdString();
        EXPECT_EQ(window->palette().color(QPalette::Window), QColor(170, 170, 187));
        EXPECT_FALSE(window->windowIcon().isNull());
    }
    EXPECT_FALSE(TheApplication().windowIcon().isNull());
}

// Whether each of the four other windows has been built, without building any.
std::vector<bool> SecondaryWindowsBuilt() {
    return {frmHighscore.Peek()->IsBuilt(), frmNewscore.Peek()->IsBuilt(),
            frmAsetus.Peek()->IsBuilt(), frmHelp.Peek()->IsBuilt()};
}

TEST_F(MainWindow, StartUpBuildsOnlyTheMainWindowAndEachOtherIsBuiltWhenFirstOpened) {
    EXPECT_TRUE(frmPomppeli.Peek()->IsBuilt());
    EXPECT_EQ(SecondaryWindowsBuilt(), (std::vector<bool>{false, false, false, false}));
    frmPomppeli->Show(); // the event loop has not turned yet: nothing is prepared
    EXPECT_EQ(SecondaryWindowsBuilt(), (std::vector<bool>{false, false, false, false}));

    QTest::mouseClick(frmPomppeli->btnHelp, Qt::LeftButton);
    EXPECT_EQ(SecondaryWindowsBuilt(), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(frmHelp.Peek()->isVisible());
    QTest::mouseClick(frmPomppeli->btnAsetus, Qt::LeftButton);
    EXPECT_EQ(SecondaryWindowsBuilt(), (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(frmAsetus.Peek()->isVisible());
    EXPECT_FALSE(frmPomppeli->btnCustomPeli->isEnabled()) << "its handlers ran as before";
}

TEST_F(MainWindow, AfterTheFirstFrameTheOtherWindowsArePreparedUnseenOnePerTurn) {
    frmPomppeli->Show();
    std::vector<std::vector<bool>> builtAfterEachTurn;
    for (int turn = 0; turn < 20 && !TheApplication().FormsPrepared(); ++turn) {
        QApplication::processEvents();
        builtAfterEachTurn.push_back(SecondaryWindowsBuilt());
    }
    ASSERT_TRUE(TheApplication().FormsPrepared());
    for (std::size_t turn = 1; turn < builtAfterEachTurn.size(); ++turn)
        EXPECT_LE(
            std::count(builtAfterEachTurn[turn].begin(), builtAfterEachTurn[turn].end(), true),
            std::count(builtAfterEachTurn[turn - 1].begin(), builtAfterEachTurn[turn - 1].end(),
                       true) +
                1)
            << "one window per turn of the event loop";
    EXPECT_EQ(SecondaryWindowsBuilt(), (std::vector<bool>{true, true, true, true}));
    for (QWidget* window : {static_cast<QWidget*>(frmHighscore), static_cast<QWidget*>(frmNewscore),
                            static_cast<QWidget*>(frmAsetus), static_cast<QWidget*>(frmHelp)})
        EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();
    EXPECT_EQ(frmNewscore->lblScore->Caption(), QStringLiteral("Tulos:"))
        << "the name entry's show handler has not run";

    EXPECT_EQ(frmHighscore->geometry(), QRect(206, 145, 427, 373)) << "as designed";
    QTest::mouseClick(frmPomppeli->btnHighscore, Qt::LeftButton);
    EXPECT_TRUE(frmHighscore.Peek()->isVisible());
    EXPECT_EQ(frmHighscore->size(), QSize(427, 373)) << "opened at its designed size";
    QTest::mouseClick(frmPomppeli->btnAsetus, Qt::LeftButton);
    EXPECT_TRUE(frmAsetus.Peek()->isVisible());
    EXPECT_FALSE(frmPomppeli->btnCustomPeli->isEnabled()) << "its handlers run as before";
}

TEST_F(MainWindow, TheNameWindowsOkReachesAListThatWasNeverOpened) {
    frmPomppeli->Show();
    QTest::mouseClick(frmPomppeli->btnUusiPeli, Qt::LeftButton);
    pelikulku::TestAccess::Pisteet(frmPomppeli->Kulku) = 100000;
    QTest::mouseClick(frmPomppeli->btnUusiPeli, Qt::LeftButton);
    ASSERT_TRUE(frmNewscore.Peek()->isVisible());
    EXPECT_EQ(frmNewscore->lblScore->Caption(), QStringLiteral("Tulos: 100000"));
    EXPECT_FALSE(frmHighscore.Peek()->IsBuilt());
    QTest::mouseClick(frmNewscore->btnOk, Qt::LeftButton);
    EXPECT_FALSE(frmNewscore.Peek()->isVisible());
    ASSERT_TRUE(frmHighscore.Peek()->isVisible());
    EXPECT_EQ(frmPomppeli->Kulku.ParhaatPisteet()[0], 100000);
}

// The four other windows belong to the main window as a desktop's dialogs belong to theirs: the
// window manager keeps each above it, so a click on the main window hides none of them. None
// is modal: the main window takes its clicks while they are open. Shown again, each still
// belongs to it.
TEST_F(MainWindow, TheOtherWindowsStayAboveTheMainWindowAndLeaveItUsable) {
    TfrmPomppeli& f = *frmPomppeli;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const std::vector<TForm*> others = {frmAsetus, frmHelp, frmHighscore, frmNewscore};
    for (int showing = 0; showing < 2; ++showing) {
        for (TForm* other : others) {
            SCOPED_TRACE(other->windowTitle().toStdString());
            other->Show();
            ASSERT_NE(other->windowHandle(), nullptr);
            EXPECT_EQ(other->windowHandle()->transientParent(), f.windowHandle());
            // On an X server Qt ties only a dialog to the window it belongs to.
            EXPECT_EQ(other->windowType(), Qt::Dialog);
            EXPECT_EQ(other->windowModality(), Qt::NonModal);
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QTest::mouseClick(f.btnUusiPeli, Qt::LeftButton);
        EXPECT_EQ(f.Kulku.SarjaKaynnissa(), 1) << "the main window took the click";
        QTest::mouseClick(f.btnUusiPeli, Qt::LeftButton);
        for (TForm* other : others)
            other->Close();
    }
}

TEST_F(MainWindow, OpensAtItsDesignedPlaceWithTheDesignedClientArea) {
    frmPomppeli->Show();
    EXPECT_EQ(frmPomppeli->pos(), QPoint(187, 119));
    EXPECT_EQ(frmPomppeli->size(), QSize(573, 453));
    EXPECT_EQ(frmPomppeli->font().pixelSize(), 16);
    for (QWidget* window : {static_cast<QWidget*>(frmHighscore), static_cast<QWidget*>(frmNewscore),
                            static_cast<QWidget*>(frmAsetus), static_cast<QWidget*>(frmHelp)})
        EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, ComponentsStandWhereTheLayoutPutsThem) {
    struct Row {
        QWidget* widget;
        QRect bounds;
        QString caption;
        int fontHeight;
    };
    TfrmPomppeli* f = frmPomppeli;
    const std::vector<Row> rows = {
        {f->Shape1, {8, 72, 377, 377}, {}, 0},
        {f->Bevel1, {8, 72, 377, 377}, {}, 0},
        {f->imLauta, {16, 80, 360, 360}, {}, 0},
        {f->Image2, {528, 416, 32, 32}, {}, 0},
        {f->Shape2, {8, 4, 377, 61}, {}, 0},
        {f->Bevel2, {8, 4, 377, 61}, {}, 0},
        {f->btnUusiPeli, {400, 8, 161, 41}, QStringLiteral("Uusi pelisarja"), 16},
        {f->btnCustomPeli, {400, 64, 161, 41}, QStringLiteral("Yksittäinen peli"), 16},
        {f->btnUlos, {400, 288, 161, 41}, QStringLiteral("Ulos"), 16},
        {f->btnHelp, {400, 232, 161, 41}, QStringLiteral("Apua"), 16},
        {f->btnHighscore, {400, 176, 161, 41}, QStringLiteral("Parhaat pelisarjat"), 16},
        {f->btnAsetus, {400, 120, 161, 41}, QStringLiteral("Asetukset"), 16},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.widget->geometry(), row.bounds) << row.caption.toStdString();
        if (auto* label = dynamic_cast<TLabel*>(row.widget)) {
            EXPECT_EQ(label->Caption(), row.caption);
        }
        if (auto* button = dynamic_cast<QPushButton*>(row.widget)) {
            EXPECT_EQ(button->text(), row.caption);
        }
        if (row.fontHeight) {
            EXPECT_EQ(row.widget->font().pixelSize(), row.fontHeight);
        }
    }
    // The headings, and the countdown greyed at creation, are sized to their text.
    const QFontMetrics metrics(f->lblOtsake1->font());
    EXPECT_EQ(f->lblOtsake1->Caption(), QStringLiteral("Pisteitä:"));
    EXPECT_EQ(
        f->lblOtsake1->geometry(),
        QRect(16, 16, metrics.horizontalAdvance(QStringLiteral("Pisteitä:")), metrics.height()));
    EXPECT_EQ(f->lblOtsake1->font().pixelSize(), 37);
    EXPECT_EQ(f->lblOtsake2->Caption(), QStringLiteral("Aikaa:"));
    EXPECT_EQ(f->lblOtsake2->pos(), QPoint(208, 16));
    // A number stands at its designed place, or as far right as its heading in the found
    // font needs to leave the design's gap of 6 pixels after "Pisteitä:", and no further.
    for (const auto& [heading, number, designedLeft] :
         {std::tuple{f->lblOtsake1, f->lblScore, 136},
          std::tuple{f->lblOtsake2, f->lblAika, 304}}) {
        SCOPED_TRACE(heading->Caption().toStdString());
        EXPECT_EQ(number->y(), 16);
        EXPECT_EQ(number->x(), std::max(designedLeft, heading->x() + heading->width() + 6));
        EXPECT_EQ(number->font().pixelSize(), 37);
        // Unhinted, so that the first frame need not wait for the face's hinting analysis.
        for (const TLabel* label : {heading, number})
            EXPECT_EQ(label->font().hintingPreference(), QFont::PreferNoHinting);
    }
    EXPECT_EQ(f->lblScore->Caption(), QStringLiteral("0"));
    EXPECT_EQ(f->lblOtsake2->FontColor(), QColor(128, 128, 128));
    EXPECT_EQ(f->lblAika->FontColor(), QColor(128, 128, 128));
    EXPECT_EQ(f->ilKivet->Count(), 11);
    EXPECT_FALSE(f->tmrAika->Enabled());
    EXPECT_EQ(f->tmrAika->Interval(), 1000);
}

TEST_F(MainWindow, LaterComponentsLieOverEarlierOnesAndButtonsOverAll) {
    TfrmPomppeli* f = frmPomppeli;
    const QList<QObject*> order = f->children();
    auto before = [&](QObject* a, QObject* b) { return order.indexOf(a) < order.indexOf(b); };
    EXPECT_TRUE(before(f->Shape1, f->Bevel1));
    EXPECT_TRUE(before(f->Bevel1, f->imLauta));
    EXPECT_TRUE(before(f->Shape2, f->Bevel2));
    EXPECT_TRUE(before(f->Bevel2, f->lblOtsake1));
    EXPECT_TRUE(before(f->lblScore, f->lblOtsake2)) << "lblOtsake2 overlaps lblScore by a pixel";
    EXPECT_TRUE(before(f->lblAika, f->btnUusiPeli));
}

TEST_F(MainWindow, TabOrderIsNotTheOrderOnScreen) {
    TfrmPomppeli* f = frmPomppeli;
    const std::vector<QWidget*> expected = {f->btnUusiPeli, f->btnCustomPeli, f->btnUlos,
                                            f->btnHelp,     f->btnHighscore,  f->btnAsetus,
                                            f->imLauta,     f->Image2};
    for (size_t i = 0; i < expected.size(); ++i) {
        QWidget* next = expected[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next, expected[(i + 1) % expected.size()]) << i;
    }
}

// The last column of ink of a label's caption, or the first, in the window's coordinates.
int InkEdge(TLabel* label, bool right) {
    const QImage image = label->grab().toImage();
    const QColor background = image.pixelColor(0, 0);
    int edge = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != background) {
                if (!right)
                    return label->x() + x;
                edge = label->x() + x;
                break;
            }
    return edge;
}

// With the widest numbers, the ink of each heading and of its number stay apart by more than
// the anti-aliased pixel or two that made "Aikaa:" and its number run together.
TEST_F(MainWindow, NumbersKeepClearOfTheirHeadings) {
    TfrmPomppeli* f = frmPomppeli;
    f->lblScore->SetCaption(QStringLiteral("100"));
    f->lblAika->SetCaption(QStringLiteral("100"));
    for (const auto& [heading, number] :
         {std::pair{f->lblOtsake1, f->lblScore}, std::pair{f->lblOtsake2, f->lblAika}}) {
        SCOPED_TRACE(heading->Caption().toStdString());
        EXPECT_GE(InkEdge(number, false) - InkEdge(heading, true), 5);
    }
    EXPECT_LE(f->lblAika->x() + f->lblAika->width(), f->Shape2->geometry().right())
        << "the countdown stays on its panel";
}

// F1 help, F2 the series button, F3 the single-game button, Ctrl+Q "Ulos": each clicks its
// button, so a disabled button ignores its key too; no caption changes.
TEST_F(MainWindow, ShortcutsClickTheirButtons) {
    TfrmPomppeli* f = frmPomppeli;
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    ASSERT_TRUE(ActivateWindow(f));
    std::map<TButton*, int> clicks;
    for (TButton* button : {f->btnHelp, f->btnUusiPeli, f->btnCustomPeli, f->btnUlos}) {
        button->OnClick = [&clicks, button](TObject*) { ++clicks[button]; };
    }
    const std::vector<QString> captions = {f->btnHelp->text(), f->btnUusiPeli->text(),
                                           f->btnCustomPeli->text(), f->btnUlos->text()};
    const struct {
        QKeyCombination key;
        TButton* button;
    } keys[] = {{QKeyCombination(Qt::Key_F1), f->btnHelp},
                {QKeyCombination(Qt::Key_F2), f->btnUusiPeli},
                {QKeyCombination(Qt::Key_F3), f->btnCustomPeli},
                {Qt::CTRL | Qt::Key_Q, f->btnUlos}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.button->text().toStdString());
        QTest::keyClick(f, k.key.key(), k.key.keyboardModifiers());
        EXPECT_EQ(clicks[k.button], 1);
        k.button->setEnabled(false);
        QTest::keyClick(f, k.key.key(), k.key.keyboardModifiers());
        EXPECT_EQ(clicks[k.button], 1) << "a disabled button takes no key";
        k.button->setEnabled(true);
    }
    QTest::keyClick(f, Qt::Key_Q);
    EXPECT_EQ(clicks[f->btnUlos], 1) << "Q alone is no shortcut";
    EXPECT_EQ((std::vector<QString>{f->btnHelp->text(), f->btnUusiPeli->text(),
                                    f->btnCustomPeli->text(), f->btnUlos->text()}),
              captions);
}

// What a screen reader is told of the window, the board, the score, the countdown and the
// icon: the labels' numbers as their text, under the names of their headings.
TEST_F(MainWindow, ScreenReadersGetNamesAndTexts) {
    TfrmPomppeli* f = frmPomppeli;
    f->lblScore->SetCaption(QStringLiteral("42"));
    f->lblAika->SetCaption(QStringLiteral("17"));
    const struct {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
        const char* text; // nullptr: no text of its own
    } cases[] = {
        {f, QAccessible::Window, "Hehkuvainen HurjaPomppeli -peli", nullptr},
        {f->lblScore, QAccessible::StaticText, "Pisteitä", "42"},
        {f->lblAika, QAccessible::StaticText, "Aikaa", "17"},
        {f->lblOtsake1, QAccessible::StaticText, "Pisteitä:", "Pisteitä:"},
        {f->imLauta, QAccessible::Table, "Pelilauta", nullptr},
        {f->Image2, QAccessible::Graphic, "Tietoja pelistä", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_EQ(text != nullptr, c.text != nullptr);
        if (text) {
            EXPECT_EQ(text->text(0, text->characterCount()), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(MainWindow, BoardShowsTheEmptyGridBeforeTheFirstGame) {
    const QImage cell = LoadPicture(QStringLiteral("board-cell"));
    ASSERT_EQ(cell.size(), QSize(30, 30));
    // What the first frame showed, before anything read the picture.
    const QImage shown = frmPomppeli->imLauta->grab().toImage();
    const QImage& board = frmPomppeli->imLauta->Picture();
    ASSERT_EQ(board.size(), QSize(360, 360));
    EXPECT_EQ(shown.convertToFormat(board.format()), board);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 360; ++x)
            ASSERT_EQ(board.pixel(x, y), cell.pixel(x % 30, y % 30)) << x << "," << y;
    EXPECT_EQ(board.pixelColor(15, 15), QColor(192, 192, 192)) << "a blank cell is silver";
    EXPECT_EQ(board.pixelColor(1, 0), QColor(128, 128, 128)) << "its sunken edge";
}

TEST_F(MainWindow, IconPictureIsTheProgramIcon) {
    const QImage icon = LoadPicture(QStringLiteral("icon"));
    EXPECT_EQ(frmPomppeli->Image2->Picture(), icon);
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0) << "transparent background";
}

// Each raw picture that the build put into the program, against the drawing it came from.
TEST(Pictures, EachHoldsThePixelsOfItsDrawing) {
    QStringList names;
    for (QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.argb")}); it.hasNext();) {
        const QString name = QFileInfo(it.next()).completeBaseName();
        if (!name.contains(QLatin1Char('@')))
            names << name;
    }
    ASSERT_GE(names.size(), 20) << names.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : names) {
        const QImage picture = LoadPicture(name);
        const QImage drawing(QStringLiteral(":/%1.png").arg(name));
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_EQ(picture.hasAlphaChannel(), drawing.hasAlphaChannel()) << name.toStdString();
        EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32),
                  drawing.convertToFormat(QImage::Format_ARGB32))
            << name.toStdString();
    }
    EXPECT_TRUE(LoadPicture(QStringLiteral("no-such-picture")).isNull());
}

// The icon's drawing in a file of the resources, scaled to `side` the way icons are.
QImage IconDrawing(const char* file, int side) {
    QPixmap drawing = QPixmap::fromImage(QImage(QString::fromLatin1(file)), Qt::NoFormatConversion);
    if (drawing.width() != side)
        drawing = drawing.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return drawing.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ProgramIcon, EachSizeIsItsDrawingOrTheNextLargerScaledDown) {
    const QIcon icon = ProgramIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    const struct {
        int asked;
        const char* drawing;
        int shown;
    } cases[] = {
        {16, ":/icon-16.png", 16},  {24, ":/icon-24.png", 24}, {32, ":/icon.png", 32},
        {48, ":/icon-48.png", 48},  {64, ":/icon-64.png", 64}, {10, ":/icon-16.png", 10},
        {20, ":/icon-24.png", 20},  {40, ":/icon-48.png", 40}, {56, ":/icon-64.png", 56},
        {256, ":/icon-64.png", 64},
    };
    for (const auto& c : cases) {
        const QSize asked(c.asked, c.asked);
        const QImage shown =
            icon.pixmap(asked, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage expected = IconDrawing(c.drawing, c.shown);
        EXPECT_EQ(shown.size(), QSize(c.shown, c.shown)) << c.asked;
        EXPECT_EQ(icon.actualSize(asked), QSize(c.shown, c.shown)) << c.asked;
        EXPECT_EQ(shown, expected) << c.asked;
    }
}

TEST_F(MainWindow, VersionBoxOpensOnALeftClickOfTheIconOnly) {
    frmPomppeli->Show();
    MessageBoxCloser boxes;
    QTest::mouseClick(frmPomppeli->Image2, Qt::RightButton, {}, {10, 10});
    EXPECT_TRUE(boxes.texts.isEmpty());
    QFont boxFont;
    boxes.onBox = [&](QMessageBox* box) { boxFont = box->font(); };
    QTest::mouseClick(frmPomppeli->Image2, Qt::LeftButton, {}, {10, 10});
    ASSERT_EQ(boxes.texts.size(), 1);
    // The box speaks in the windows' font, not in the smaller one of the toolkit.
    EXPECT_EQ(boxFont.family(), frmPomppeli->font().family());
    EXPECT_EQ(boxFont.pixelSize(), frmPomppeli->font().pixelSize());
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Hehkuvainen HurjaPomppeli -peli ") +
                                          QString::fromUtf8(kVersio) + QChar('\n')))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(boxes.titles[0], QStringLiteral("Hehkuvainen HurjaPomppeli -peli"));
}

TEST_F(MainWindow, ResizingMovesNothing) {
    frmPomppeli->Show();
    const QRect board = frmPomppeli->imLauta->geometry();
    const QRect button = frmPomppeli->btnUlos->geometry();
    frmPomppeli->resize(900, 700);
    ProcessEvents();
    EXPECT_EQ(frmPomppeli->imLauta->geometry(), board);
    EXPECT_EQ(frmPomppeli->btnUlos->geometry(), button);
}

// "Ulos", the close box and the window manager's close all save the scores and end the
// event loop with 0.
TEST_F(MainWindow, UlosSavesTheScoreFileAndEndsTheProgram) {
    frmPomppeli->Show();
    QTimer::singleShot(0, [] { QTest::mouseClick(frmPomppeli->btnUlos, Qt::LeftButton); });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_TRUE(QFile::exists(scratch.scoreFile()));
    EXPECT_TRUE(frmPomppeli->isVisible()) << "the main window is not hidden first";
    for (const auto& name : frmPomppeli->Kulku.ParhaatNimet())
        EXPECT_EQ(name, nullptr) << "the name buffers are released";
}

TEST_F(MainWindow, TheCloseBoxTakesTheSamePath) {
    frmPomppeli->Show();
    QTimer::singleShot(0, [] { frmPomppeli->close(); });
    EXPECT_EQ(TheApplication().exec(), 0);
    EXPECT_TRUE(QFile::exists(scratch.scoreFile()));
}

// The faces that the designs name are seldom installed; the stand-in asked for first must be
// the very face that the font system would have substituted.
TEST(DesignFont, NamesTheDesignedFaceAndAsksFirstForTheInstalledStandIn) {
    const struct {
        const char* family;
        QStringList substitutedFrom; // a request that leaves the choice to the font system
    } cases[] = {
        {"MS Sans Serif", {"MS Sans Serif", "Liberation Sans", "Arial"}},
        {"Times New Roman", {"Times New Roman"}},
    };
    const QStringList installed = QFontDatabase::families();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const QFont font = DesignFont(c.family, 19, true);
        EXPECT_TRUE(font.families().contains(QString::fromLatin1(c.family)));
        EXPECT_TRUE(installed.contains(font.families().first(), Qt::CaseInsensitive) ||
                    font.families() == QStringList{QString::fromLatin1(c.family)});
        QFont substituted = font;
        substituted.setFamilies(c.substitutedFrom);
        substituted.setStyleStrategy(QFont::PreferDefault);
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(substituted).family());
        EXPECT_EQ(QFontInfo(font).pixelSize(), 19);
        EXPECT_TRUE(QFontInfo(font).bold());
    }
}

// A score of any length that the score file can keep is drawn whole, and so is the countdown
// beside it at any time left: a long score pushes the countdown's heading and value right, a
// pair that would pass the panel's edge comes left and, where even then it has no room, is
// drawn smaller. Nothing is drawn over. Measured in a grab of the window after a tap that
// brought the score and the time there, and after the next tick of the countdown.
TEST_F(MainWindow, EveryScoreIsDrawnWholeAndTheCountdownMakesRoom) {
    TfrmPomppeli* f = frmPomppeli;
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 1;
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajanBonus = asetukset::kAikarajanBonus.ylin;
    f->Show();
    const QPoint designedHeading = f->lblOtsake2->pos();
    const QPoint designedTime = f->lblAika->pos();
    const QFont designedFont = f->lblAika->font();
    const int baseline = f->lblScore->y() + QFontMetrics(f->lblScore->font()).ascent();
    // The time left starts at most at the settings' longest limit and grows by the bonus and
    // one for each tap; a board of the highest level takes at most two taps for each of the
    // level's raises of four tiles, so the five digits of 99999 are more than a game can show.
    // The larger ones come only from an edited score file.
    const int mostTime = asetukset::kAikaraja.ylin +
                         2 * asetukset::kTaso.ylin * (asetukset::kAikarajanBonus.ylin + 1);
    ASSERT_LT(mostTime, 99999);
    const struct {
        int score;
        int time;
    } cases[] = {
        {1, 240},
        {999, 240},
        {999, 999},
        {1000, 240},
        {1170, 240},
        {1170, 999},
        {1, 1000},
        {720, 99999},
        {score::kMaxScore, 240},
        {score::kMaxScore, asetukset::kAikaraja.ylin},
        {score::kMaxScore, 9999},
        {score::kMaxScore, 99999},
        {score::kMaxScore, 1999999999},
        {1, 240},
    };
    MessageBoxCloser closer;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " points, " << c.time << " s");
        if (f->Kulku.PeliKaynnissa() == 0)
            f->btnCustomPeli->click();
        ASSERT_TRUE(f->tmrAika->Enabled());
        pelikulku::TestAccess::Pisteet(f->Kulku) = c.score - 1;
        // A tap adds the bonus and one, and its tick takes the one away.
        pelikulku::TestAccess::AikaJaljella(f->Kulku) =
            c.time - f->Kulku.Asetukset().AikarajanBonus;
        bool tapped = false;
        for (int x = 0; x < 12 && !tapped; ++x)
            for (int y = 0; y < 12 && !tapped; ++y)
                if (f->Kulku.SiirtoLaillinen(x, y)) {
                    QTest::mouseClick(f->imLauta, Qt::LeftButton, {},
                                      QPoint(30 * x + 15, 30 * y + 15));
                    tapped = true;
                }
        ASSERT_TRUE(tapped);
        ASSERT_EQ(f->lblScore->Caption(), QString::number(c.score));
        ASSERT_EQ(f->lblAika->Caption(), QString::number(c.time));
        for (const bool ticked : {false, true}) {
            SCOPED_TRACE(ticked ? "after a tick" : "after the tap");
            if (ticked) {
                pelikulku::TestAccess::AikaJaljella(f->Kulku) = c.time + 1;
                f->naks(f);
                ASSERT_EQ(f->lblAika->Caption(), QString::number(c.time));
            }
            ProcessEvents();
            const QImage window = f->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const qreal scale = window.devicePixelRatio();
            const QRect panel = f->Shape2->geometry().adjusted(1, 1, -1, -1);
            for (TLabel* label : {f->lblOtsake1, f->lblScore, f->lblOtsake2, f->lblAika}) {
                SCOPED_TRACE(label->Caption().toStdString());
                const QImage own = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
                const QRect inGrab(label->pos() * scale, label->size() * scale);
                EXPECT_EQ(window.copy(inGrab), own) << "drawn over";
                EXPECT_TRUE(panel.contains(label->geometry())) << "off the score panel";
                EXPECT_EQ(label->width(),
                          QFontMetrics(label->font()).horizontalAdvance(label->Caption()))
                    << "cut";
                EXPECT_EQ(label->y() + QFontMetrics(label->font()).ascent(), baseline)
                    << "off the line";
            }
            EXPECT_GE(f->lblOtsake2->x() - (f->lblScore->x() + f->lblScore->width()), 5);
            EXPECT_GE(f->lblAika->x() - (f->lblOtsake2->x() + f->lblOtsake2->width()), 3);
            EXPECT_GE(f->lblAika->font().pixelSize(), c.time <= 99999 ? 24 : 12) << "readable";
            if (c.score < 1000 && c.time < 1000) {
                EXPECT_EQ(f->lblOtsake2->pos(), designedHeading) << "the designed layout";
                EXPECT_EQ(f->lblAika->pos(), designedTime);
                EXPECT_EQ(f->lblAika->font(), designedFont);
                EXPECT_EQ(f->lblOtsake2->font(), designedFont);
            }
        }
        f->tmrAika->SetEnabled(false);
        f->tmrAika->SetEnabled(true);
    }
}

// The icon is pressed through the accessibility interface as a button is: the version box.
TEST_F(MainWindow, TheIconOffersThePressAction) {
    frmPomppeli->Show();
    QAccessibleInterface* icon = QAccessible::queryAccessibleInterface(frmPomppeli->Image2);
    ASSERT_NE(icon, nullptr);
    QAccessibleActionInterface* actions = icon->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        << actions->actionNames().join(QLatin1Char(',')).toStdString();
    MessageBoxCloser closer;
    actions->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(closer.texts.size(), 1);
    EXPECT_TRUE(
        closer.texts.front().startsWith(QStringLiteral("Hehkuvainen HurjaPomppeli -peli 1.0")));

    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(frmPomppeli->imLauta);
    ASSERT_NE(board, nullptr);
    if (QAccessibleActionInterface* boardActions = board->actionInterface()) {
        EXPECT_FALSE(
            boardActions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << "the board is tapped cell by cell, not pressed";
    }
}
