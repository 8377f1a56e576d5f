// SPDX-License-Identifier: MIT
// What a screen reader is told in English: the announcements of a series, a tap, an illegal tap,
// the board's edge and a timed game. Qt passes them on only through an active platform bridge,
// so this runs as test_accessibility does, on Xvfb with the accessibility bus
// (tests/atspi_session.sh), with LANG=en_US.UTF-8.
#include "TestAccess.h"
#include "TestSupport.h"

#include "core/Arpa.h"
#include "platform/Application.h"
#include "windows/HurjaPomppeli.h"
#include "windows/PomppeliMain.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <cstdio>

namespace {

class EnglishSpeech : public ::testing::Test {
protected:
    void SetUp() override {
        f = frmPomppeli;
        f->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        // A screen reader hears the announcements of the active window.
        ASSERT_TRUE(ActivateWindow(f));
    }

    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    ScratchDirectory scratch;
    WindowSet windows;
    MessageBoxCloser boxes;
    TfrmPomppeli* f = nullptr;
};

} // namespace

TEST_F(EnglishSpeech, ASeriesItsTapsAndItsEndAreAnnouncedInEnglish) {
    AccessibleEvents recorded;
    AsetaSiemen(7);
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    DrawTheSpokenBoard(*f);
    f->imLauta->setFocus(Qt::TabFocusReason); // shows the cursor at (0, 0)
    Key(Qt::Key_Up);                          // against the top edge
    Key(Qt::Key_Right);                       // (1, 0): its left neighbour is empty
    Key(Qt::Key_Space);
    Key(Qt::Key_Down); // (1, 1)
    Key(Qt::Key_Space);
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    EXPECT_EQ(recorded.NamesOf(QAccessible::ObjectShow).join(QLatin1Char('|')).toStdString(),
              "Series started. Board 1, score 0. End series: F2.|"
              "Edge. Row 1, column 1: empty.|"
              "Illegal move. Neighbors: left empty, right empty, below empty.|"
              "Score 1. Neighbors: left 2, above empty, right 1, below empty.|"
              "Series over, score 1.");
}

TEST_F(EnglishSpeech, ATimedGameTellsItsTimeInEnglish) {
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 1;
    pelikulku::TestAccess::Asetukset(f->Kulku).Aikaraja = 20;
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajanBonus = 3;
    AccessibleEvents recorded;
    AsetaSiemen(5);
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);
    f->tmrAika->OnTimer(f->tmrAika); // 19 left: told at each ten and through the last ten
    for (int tick = 0; tick < 9; ++tick)
        f->tmrAika->OnTimer(f->tmrAika);
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);
    EXPECT_EQ(recorded.NamesOf(QAccessible::ObjectShow).join(QLatin1Char('|')).toStdString(),
              "Single game started. 20 seconds on the clock. End game: F3.|Time 10.|"
              "Game over, score 0.");
}

int main(int argc, char** argv) {
    KeepAwayFromThePlayersFolders();
    testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RunAllTestsWithTheAccessibilityBridge();
}
