// SPDX-License-Identifier: MIT
// The keys of the windows and the small things that make them discoverable: Enter confirms
// the name, Escape closes the list, the help and the settings, the focus shows at once in a
// window that opens, the version box opens from the keyboard, the buttons' tool tips name their
// keys, and a message box shows its whole caption and offers only its close box.
#include "TestAccess.h"
#include "TestSupport.h"
#include "Viestit.h"

#include "core/ScoreCodec.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "windows/frmScores.h"
#include "windows/Nimet.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace {

class WindowKeys : public testing::Test {
protected:
    WindowKeys() {
        frmPomppeli->Show();
        ProcessEvents();
    }

    static void Activate(QWidget* window) { EXPECT_TRUE(ActivateWindow(window)); }

    // A name window open for a score that enters the top ten at the top.
    static void OpenNameWindow() {
        pelikulku::TestAccess::Pisteet(frmPomppeli->Kulku) = 1000000;
        frmPomppeli->Kulku.TarkistaEnnatys();
        ASSERT_TRUE(frmNewscore->isVisible());
        Activate(frmNewscore);
    }

    ScratchDirectory scratch;
    WindowSet windows;
};

// Presses `key` on the open message box, and OK where the key did not close the box; records
// the boxes' texts and how many the key closed.
class KeyOnBox {
public:
    explicit KeyOnBox(Qt::Key key) : key_(key) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    QStringList texts;
    int closedByKey = 0;

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        QTest::keyClick(box, key_);
        if (box->isVisible())
            box->button(QMessageBox::Ok)->click();
        else
            ++closedByKey;
    }

    Qt::Key key_;
    QTimer timer_;
};

// A key event as the window system hands it to a window, synchronously; `repeat` marks the
// keyboard's own repeat of a key held down.
void SendKey(QWindow* window, QEvent::Type type, Qt::Key key, bool repeat = false) {
    const QString text = key == Qt::Key_Space    ? QStringLiteral(" ")
                         : key == Qt::Key_Return ? QStringLiteral("\r")
                         : key == Qt::Key_Escape ? QStringLiteral("\x1b")
                                                 : QString();
    qt_handleKeyEvent(window, type, key, Qt::NoModifier, text, repeat);
}

} // namespace

TEST_F(WindowKeys, EnterInTheNameBoxConfirmsTheNameAsOkDoes) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    int score = 1000000;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        frmHighscore->Close();
        pelikulku::TestAccess::Pisteet(frmPomppeli->Kulku) = ++score;
        frmPomppeli->Kulku.TarkistaEnnatys();
        ASSERT_TRUE(frmNewscore->isVisible());
        Activate(frmNewscore);
        ASSERT_TRUE(frmNewscore->edNimi->hasFocus());
        QTest::keyClicks(frmNewscore->edNimi, QStringLiteral("Enteri"));
        QTest::keyClick(frmNewscore->edNimi, k.key, k.modifiers);
        ProcessEvents();
        EXPECT_FALSE(frmNewscore->isVisible());
        EXPECT_TRUE(frmHighscore->isVisible()) << "the list opens, as after OK";
        EXPECT_EQ(score::NameText(*frmPomppeli->Kulku.ParhaatNimet()[0]), QStringLiteral("Enteri"));
        EXPECT_EQ(frmPomppeli->Kulku.ParhaatPisteet()[0], score);
    }
}

TEST_F(WindowKeys, EnterOnTheNameWindowsOkClicksItOnce) {
    OpenNameWindow();
    const auto before = frmPomppeli->Kulku.ParhaatPisteet();
    frmNewscore->btnOk->setFocus();
    QTest::keyClick(frmNewscore->btnOk, Qt::Key_Return);
    ProcessEvents();
    EXPECT_FALSE(frmNewscore->isVisible());
    EXPECT_EQ(frmPomppeli->Kulku.ParhaatPisteet()[0], 1000000);
    EXPECT_EQ(frmPomppeli->Kulku.ParhaatPisteet()[1], before[0]);
    EXPECT_EQ(frmPomppeli->Kulku.ParhaatPisteet()[2], before[1]) << "entered once, not twice";
}

// From every control that takes the focus, Escape closes the window by the path of its OK:
// the settings window's close handler runs and gives "Yksittäinen peli" back.
TEST_F(WindowKeys, EscapeClosesTheListTheHelpAndTheSettingsAsOkDoes) {
    const struct {
        const char* name;
        TForm* window;
        std::function<void()> open;
    } windows[] = {
        {"list", frmHighscore, [] { frmPomppeli->btnHighscore->click(); }},
        {"help", frmHelp, [] { frmPomppeli->btnHelp->click(); }},
        {"settings", frmAsetus, [] { frmPomppeli->btnAsetus->click(); }},
    };
    for (const auto& w : windows) {
        w.open();
        ASSERT_TRUE(w.window->isVisible()) << w.name;
        for (QWidget* control : w.window->findChildren<QWidget*>()) {
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisible())
                continue;
            SCOPED_TRACE(std::string(w.name) + " " + control->metaObject()->className());
            w.open();
            Activate(w.window);
            control->setFocus();
            ASSERT_TRUE(control->hasFocus());
            QTest::keyClick(control, Qt::Key_Escape);
            ProcessEvents();
            EXPECT_FALSE(w.window->isVisible());
            EXPECT_TRUE(frmPomppeli->btnCustomPeli->isEnabled());
        }
    }
}

TEST_F(WindowKeys, EscapeDoesNotCloseTheNameWindowNorTheMainWindow) {
    OpenNameWindow();
    QTest::keyClick(frmNewscore->edNimi, Qt::Key_Escape);
    ProcessEvents();
    EXPECT_TRUE(frmNewscore->isVisible()) << "only OK or the close box leaves it";

    bool closed = false;
    frmPomppeli->OnClose = [&closed](TObject*, TCloseAction&) { closed = true; };
    Activate(frmPomppeli);
    QTest::keyClick(frmPomppeli->btnUusiPeli, Qt::Key_Escape);
    EXPECT_FALSE(closed);
    EXPECT_EQ(frmPomppeli->Kulku.SarjaKaynnissa(), 0);
}

// The focus frame is drawn as soon as each window opens, on the control that has the focus,
// without a Tab first: the control looks otherwise once the focus has gone from it.
TEST_F(WindowKeys, AWindowThatOpensShowsItsFocusAtOnce) {
    const struct {
        const char* name;
        TForm* window;
        std::function<void()> open;
        QWidget* focused;
    } windows[] = {
        {"list", frmHighscore, [] { frmPomppeli->btnHighscore->click(); }, frmHighscore->btnOk},
        {"help", frmHelp, [] { frmPomppeli->btnHelp->click(); }, frmHelp->btnOk},
        {"settings", frmAsetus, [] { frmPomppeli->btnAsetus->click(); }, frmAsetus->cbAikaraja},
        {"name", frmNewscore,
         [] {
             pelikulku::TestAccess::Pisteet(frmPomppeli->Kulku) = 1000000;
             frmPomppeli->Kulku.TarkistaEnnatys();
         },
         frmNewscore->edNimi},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        w.open();
        Activate(w.window);
        ASSERT_EQ(QApplication::focusWidget(), w.focused);
        ProcessEvents();
        const QImage shown = w.focused->grab().toImage();
        w.focused->clearFocus();
        ProcessEvents();
        EXPECT_NE(w.focused->grab().toImage(), shown) << "no focus frame drawn";
        w.window->Close();
    }
}

// At start the board has the focus and shows its cursor. The mouse hides it: a press on the
// board, or a click that takes the focus elsewhere; a message box that takes the focus away and
// gives it back leaves the cursor as it was.
TEST_F(WindowKeys, TheMainWindowShowsItsFocusAtOnce) {
    TfrmPomppeli* f = frmPomppeli;
    Activate(f);
    ASSERT_EQ(QApplication::focusWidget(), f->imLauta);
    EXPECT_EQ(f->imLauta->Frame(), QRect(0, 0, 30, 30));

    QTest::mouseClick(f->imLauta, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(f->imLauta->Frame().isEmpty());
    MessageBoxCloser closer;
    f->About(nullptr);
    Activate(f);
    EXPECT_TRUE(f->imLauta->hasFocus());
    EXPECT_TRUE(f->imLauta->Frame().isEmpty()) << "back with the window, hidden as it was";

    QTest::keyClick(f->imLauta, Qt::Key_Down);
    ASSERT_EQ(f->imLauta->Frame(), QRect(90, 90, 30, 30));
    f->About(nullptr);
    Activate(f);
    EXPECT_EQ(f->imLauta->Frame(), QRect(90, 90, 30, 30)) << "back with the window, shown";

    QTest::mouseClick(f->btnHelp, Qt::LeftButton);
    EXPECT_TRUE(f->imLauta->Frame().isEmpty()) << "a click on a button";
    frmHelp->Close();
    Activate(f);
    f->btnUusiPeli->setFocus();
    QTest::keyClick(f->btnUusiPeli, Qt::Key_Backtab);
    QTest::keyClick(f->Image2, Qt::Key_Backtab);
    ASSERT_TRUE(f->imLauta->hasFocus());
    EXPECT_EQ(f->imLauta->Frame(), QRect(90, 90, 30, 30)) << "shown again by Shift+Tab";
}

TEST_F(WindowKeys, TheVersionBoxOpensByF12AndFromTheIconByEnterOrSpace) {
    TfrmPomppeli* f = frmPomppeli;
    Activate(f);
    MessageBoxCloser closer;
    QTest::keyClick(f, Qt::Key_F12);
    ASSERT_EQ(closer.texts.size(), 1);
    EXPECT_TRUE(closer.texts[0].startsWith(QStringLiteral("Hehkuvainen HurjaPomppeli -peli 1.0")));

    // The icon comes after the board in the tab order.
    Activate(f);
    f->imLauta->setFocus();
    QTest::keyClick(f->imLauta, Qt::Key_Tab);
    ASSERT_TRUE(f->Image2->hasFocus());
    const QImage focused = f->Image2->grab().toImage();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(f->Image2, key);
    EXPECT_EQ(closer.texts.size(), 4);
    QTest::keyClick(f->Image2, Qt::Key_X);
    EXPECT_EQ(closer.texts.size(), 4) << "other keys open nothing";

    Activate(f);
    ASSERT_TRUE(f->Image2->hasFocus()) << "back on the icon after the box";
    QTest::keyClick(f->Image2, Qt::Key_Tab);
    EXPECT_TRUE(f->btnUusiPeli->hasFocus()) << "and the order goes round to the first button";
    EXPECT_NE(f->Image2->grab().toImage(), focused) << "the icon shows while it has the focus";
}

TEST_F(WindowKeys, TheVersionBoxAndEveryMessageBoxCloseByEscape) {
    KeyOnBox escape(Qt::Key_Escape);
    frmPomppeli->About(nullptr);
    ShowMessage(kOnnistuit);
    EXPECT_EQ(escape.texts.size(), 2);
    EXPECT_EQ(escape.closedByKey, 2);
}

TEST_F(WindowKeys, F4OpensTheSettingsAndF5TheList) {
    TfrmPomppeli* f = frmPomppeli;
    Activate(f);
    QTest::keyClick(f, Qt::Key_F4);
    EXPECT_TRUE(frmAsetus->isVisible());
    EXPECT_FALSE(f->btnCustomPeli->isEnabled()) << "as a click on \"Asetukset\"";
    frmAsetus->Close();
    Activate(f);
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_TRUE(frmHighscore->isVisible());
    frmHighscore->Close();

    // During a single game "Asetukset" is disabled, and so is its key.
    Activate(f);
    f->btnCustomPeli->click();
    QTest::keyClick(f, Qt::Key_F4);
    EXPECT_FALSE(frmAsetus->isVisible());
}

TEST_F(WindowKeys, EveryButtonsToolTipNamesItsKeyAndFollowsItsCaption) {
    TfrmPomppeli* f = frmPomppeli;
    const struct {
        QWidget* control;
        const char* tip;
    } tips[] = {
        {f->btnUusiPeli, "Uusi pelisarja (F2)"},
        {f->btnCustomPeli, "Yksittäinen peli (F3)"},
        {f->btnAsetus, "Asetukset (F4)"},
        {f->btnHighscore, "Parhaat pelisarjat (F5)"},
        {f->btnHelp, "Apua (F1)"},
        {f->btnUlos, "Ulos (Ctrl+Q)"},
        {f->Image2, "Tietoja pelistä (F12)"},
        {frmHighscore->btnOk, "OK (Esc)"},
        {frmHelp->btnOk, "OK (Esc)"},
        {frmAsetus->btnOk, "OK (Esc)"},
        {frmNewscore->btnOk, "OK (Enter)"},
    };
    for (const auto& t : tips)
        EXPECT_EQ(t.control->toolTip(), QString::fromUtf8(t.tip));

    f->btnUusiPeli->click();
    EXPECT_EQ(f->btnUusiPeli->toolTip(), QStringLiteral("Keskeytä sarja (F2)"));
    f->btnUusiPeli->click();
    EXPECT_EQ(f->btnUusiPeli->toolTip(), QStringLiteral("Uusi pelisarja (F2)"));
    f->btnCustomPeli->click();
    EXPECT_EQ(f->btnCustomPeli->toolTip(), QStringLiteral("Keskeytä peli (F3)"));
    f->btnCustomPeli->click();
    EXPECT_EQ(f->btnCustomPeli->toolTip(), QStringLiteral("Yksittäinen peli (F3)"));
}

// The box is at least as wide as its caption needs in the desktop's bold title font, with room
// for the close box; its frame asks for a close box and for no minimise or maximise button.
TEST_F(WindowKeys, AMessageBoxShowsItsWholeCaptionAndOnlyItsCloseBox) {
    MessageBoxCloser closer;
    QList<std::pair<int, Qt::WindowFlags>> boxes;
    closer.onBox = [&boxes](QMessageBox* box) {
        boxes.append({box->frameGeometry().width(), box->windowFlags()});
    };
    // An error box between the two: its icon gives a box a new layout.
    ShowMessage(kOnnistuit);
    ShowErrorBox(QStringLiteral("Levy täynnä"));
    ShowMessage(kEiSiirtoja);
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int needed =
        metrics.horizontalAdvance(QStringLiteral("Hehkuvainen HurjaPomppeli -peli")) +
        2 * metrics.height();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(closer.titles[0], QStringLiteral("Hehkuvainen HurjaPomppeli -peli"));
    for (const auto& [width, flags] : boxes) {
        EXPECT_GE(width, needed);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    }
}

// On Wayland, where the compositor leaves the title bar to the program, Qt draws it: the title
// in the application's font at 14 pixels, centred over the frame (3 pixels a side), between the
// window's icon (35 pixels from the left) and the three buttons (77 pixels from the right). The
// first frame of a new title centres it by its width in the application's font at its own size.
// A box is wide enough that the title is whole either way; elsewhere the desktop's title font
// alone counts.
TEST(MessageBoxTitle, IsWholeInTheTitleBarThatQtDrawsOnWayland) {
    const QString titles[] = {QStringLiteral("Hehkuvainen HurjaPomppeli -peli"),
                              QStringLiteral("Peliohjeet"),
                              QStringLiteral("Hehkuvainen HurjaPomppeli -peli, pitkä otsikko")};
    const struct {
        const char* platform;
        bool drawsItsTitleBar;
    } platforms[] = {
        {"wayland", true}, {"wayland-egl", true}, {"xcb", false}, {"offscreen", false}};
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics desktop(titleFont);
    QFont drawnFont = QGuiApplication::font();
    drawnFont.setPixelSize(14);
    for (const QString& title : titles) {
        const int drawn = QFontMetrics(drawnFont).horizontalAdvance(title);
        const int firstCentred = QFontMetrics(QGuiApplication::font()).horizontalAdvance(title);
        for (const auto& p : platforms) {
            SCOPED_TRACE(title.toStdString() + " on " + p.platform);
            const int width = TitleBarWidth(title, QString::fromLatin1(p.platform));
            EXPECT_GE(width, desktop.horizontalAdvance(title) + 2 * desktop.height());
            if (!p.drawsItsTitleBar) {
                EXPECT_EQ(width, TitleBarWidth(title, QStringLiteral("xcb")));
                continue;
            }
            const int frame = width + 2 * 3;
            for (const int centred : {drawn, firstCentred}) {
                const int left = (frame - centred) / 2;
                EXPECT_GE(left, 35) << "under the icon";
                EXPECT_LE(left + drawn, frame - 77) << "cut short of the buttons";
            }
        }
    }
}

// One focus mark at a time: the cursor's frame is drawn while the board has the focus, and
// the board is drawn without it, the cell's own picture, while a button has it. The cursor
// stays where it was and shows again when the board takes the focus back.
TEST_F(WindowKeys, TheCursorShowsOnlyWhileTheBoardHasTheFocus) {
    TfrmPomppeli* f = frmPomppeli;
    Activate(f);
    f->btnCustomPeli->click(); // a board of tiles under the cursor
    QTest::keyClick(f->imLauta, Qt::Key_Right);
    const QRect cell = f->imLauta->Frame();
    ASSERT_EQ(cell, QRect(30, 0, 30, 30));
    const auto drawn = [f, cell] {
        ProcessEvents();
        return f->imLauta->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(cell);
    };
    const QImage picture = f->imLauta->Picture().convertToFormat(QImage::Format_RGB32).copy(cell);
    EXPECT_NE(drawn(), picture) << "the cursor is drawn while the board has the focus";

    for (QWidget* other : {static_cast<QWidget*>(f->btnUlos), static_cast<QWidget*>(f->Image2)}) {
        other->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(other->hasFocus());
        EXPECT_EQ(drawn(), picture)
            << "no cursor beside the focus of " << other->toolTip().toStdString();
        EXPECT_EQ(f->imLauta->Frame(), cell) << "the cursor stays where it was";
    }
    f->imLauta->setFocus(Qt::BacktabFocusReason);
    EXPECT_NE(drawn(), picture) << "back with the focus";
}

// A message box's OK names its key, as every other window's OK does.
// A player who taps the board's last tile by a key holds it down a moment after the box
// "Onnistuit." has opened: neither that key's repeats nor its release close the box, nor the
// repeats of any key; a new press of a key that closes a box does.
TEST_F(WindowKeys, AKeyHeldAsABoxOpensLeavesItOpenUntilANewPress) {
    TfrmPomppeli* f = frmPomppeli;
    for (const Qt::Key held : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(QKeySequence(held).toString().toStdString());
        pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 0;
        f->btnCustomPeli->click();
        ASSERT_EQ(f->Kulku.PeliKaynnissa(), 1);
        // One tap on the cursor's cell, (5, 5), clears the board.
        pelikulku::TestAccess::Ruudut(f->Kulku) = {};
        for (const auto& [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}})
            pelikulku::TestAccess::Ruudut(f->Kulku)[x][y] = 1;
        Activate(f);
        f->btnUlos->setFocus(Qt::TabFocusReason);
        f->KohdistinX = 5;
        f->KohdistinY = 5;
        f->imLauta->setFocus(Qt::TabFocusReason); // shows the cursor there
        ASSERT_FALSE(f->imLauta->Frame().isEmpty());

        QStringList texts;
        QStringList closedBy;
        bool closedByNewPress = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !texts.isEmpty())
                return;
            texts << box->text();
            QWindow* window = box->windowHandle();
            const auto stillOpen = [&](const char* after) {
                if (!box->isVisible())
                    closedBy << QString::fromLatin1(after);
            };
            for (int i = 0; i < 3; ++i)
                SendKey(window, QEvent::KeyPress, held, true);
            stillOpen("the held key's repeats");
            for (const Qt::Key other : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape})
                SendKey(window, QEvent::KeyPress, other, true);
            stillOpen("other keys' repeats");
            SendKey(window, QEvent::KeyRelease, held);
            stillOpen("the held key's release");
            if (!closedBy.isEmpty()) // closed already
                return;
            SendKey(window, QEvent::KeyPress, held);
            SendKey(window, QEvent::KeyRelease, held);
            closedByNewPress = !box->isVisible();
            if (box->isVisible())
                box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        SendKey(f->windowHandle(), QEvent::KeyPress, held); // the tap that opens the box
        poll.stop();
        SendKey(f->windowHandle(), QEvent::KeyRelease, held);
        EXPECT_EQ(texts, QStringList{kOnnistuit});
        EXPECT_TRUE(closedBy.isEmpty()) << "closed by " << closedBy.join(", ").toStdString();
        EXPECT_TRUE(closedByNewPress);
        EXPECT_EQ(f->Kulku.PeliKaynnissa(), 0);
    }
}

TEST_F(WindowKeys, AMessageBoxsOkNamesItsKey) {
    MessageBoxCloser closer;
    QString tip;
    closer.onBox = [&tip](QMessageBox* box) { tip = box->button(QMessageBox::Ok)->toolTip(); };
    frmPomppeli->About(nullptr);
    ASSERT_EQ(closer.texts.size(), 1);
    EXPECT_EQ(tip, QStringLiteral("OK (Esc)"));
}
