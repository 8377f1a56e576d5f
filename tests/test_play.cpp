// SPDX-License-Identifier: MIT
// Series and single games played through the main window with real mouse events.
#include "TestAccess.h"
#include "TestSupport.h"
#include "Viestit.h"

#include "core/Arpa.h"
#include "platform/Colors.h"
#include "windows/Pictures.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <cstdint>
#include <limits>

namespace {

enum class State { NoGame, Series, SingleGame };

class Play : public ::testing::Test {
protected:
    void SetUp() override {
        f = frmPomppeli;
        f->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }

    // A press and a release of `button` on the tile (x, y).
    void Tap(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        TapTile(*f, x, y, button);
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(f->windowHandle(), button, {}, TileCentre(*f, x, y));
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(f->windowHandle(), button, {}, TileCentre(*f, x, y));
    }

    // Starts a series or a single game whose board comes from `seed`, and returns the
    // reverse taps that made it.
    std::vector<std::pair<int, int>> Start(TButton* button, std::uint32_t seed, int level) {
        auto chosen = GeneratorChoices(seed, level);
        AsetaSiemen(seed);
        QTest::mouseClick(button, Qt::LeftButton);
        return chosen;
    }

    // Taps the chosen cells last first, which clears the board.
    void Replay(const std::vector<std::pair<int, int>>& chosen) {
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
            Tap(it->first, it->second);
    }

    // The message box that the last tap opened took the mouse, and the board reported the
    // release of the tap's button then: one press on the next board is a tap.
    void OnePressTapsTheNextBoard(std::vector<std::pair<int, int>>& chosen) {
        EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 0) << "the latch was left set";
        const int score = f->Kulku.Pisteet();
        const auto [x, y] = chosen.back();
        const auto board = f->Kulku.Ruudut();
        Press(x, y);
        EXPECT_EQ(f->Kulku.Pisteet(), score + 1) << "the first press on the board was swallowed";
        EXPECT_NE(f->Kulku.Ruudut(), board);
        Release(x, y);
        chosen.pop_back();
    }

    // A board with tiles only where listed, drawn on screen.
    void SetBoard(std::initializer_list<std::tuple<int, int, int>> tiles) {
        DrawBoard(*f, tiles);
    }

    int BoardSum() const {
        int sum = 0;
        for (const auto& column : f->Kulku.Ruudut())
            for (int v : column)
                sum += v;
        return sum;
    }

    void ExpectState(State state) {
        const bool series = state == State::Series;
        const bool single = state == State::SingleGame;
        EXPECT_EQ(f->Kulku.PeliKaynnissa(), state == State::NoGame ? 0 : 1);
        EXPECT_EQ(f->Kulku.SarjaKaynnissa(), series ? 1 : 0);
        EXPECT_EQ(f->btnUusiPeli->text(),
                  series ? QStringLiteral("Keskeytä sarja") : QStringLiteral("Uusi pelisarja"));
        EXPECT_EQ(f->btnUusiPeli->isEnabled(), !single);
        EXPECT_EQ(f->btnCustomPeli->text(),
                  single ? QStringLiteral("Keskeytä peli") : QStringLiteral("Yksittäinen peli"));
        EXPECT_EQ(f->btnCustomPeli->isEnabled(), !series);
        EXPECT_EQ(f->btnAsetus->isEnabled(), !single);
        EXPECT_EQ(f->tmrAika->Enabled(), single && f->Kulku.Asetukset().AikarajaPaalla == 1);
    }

    void StartTimedGame(int limit, int bonus) {
        pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 1;
        pelikulku::TestAccess::Asetukset(f->Kulku).Aikaraja = limit;
        pelikulku::TestAccess::Asetukset(f->Kulku).AikarajanBonus = bonus;
        Start(f->btnCustomPeli, 5, 40);
    }

    ScratchDirectory scratch;
    WindowSet windows;
    MessageBoxCloser boxes;
    TfrmPomppeli* f = nullptr;
};

} // namespace

TEST_F(Play, NothingRunsAfterStartUp) {
    ExpectState(State::NoGame);
    EXPECT_EQ(f->Kulku.SarjanAlkutaso(), 15);
    EXPECT_EQ(f->Kulku.SarjanLisays(), 15);
    Tap(3, 3);
    EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 0);
    EXPECT_EQ(f->Kulku.Pisteet(), 0);
}

TEST_F(Play, ASeriesGrowsByFifteenAndSumsItsTapsAcrossBoards) {
    f->lblScore->SetCaption(QStringLiteral("77"));
    const auto first = Start(f->btnUusiPeli, 11, 15);
    ExpectState(State::Series);
    EXPECT_EQ(f->Kulku.SarjanTaso(), 15);
    EXPECT_EQ(f->Kulku.Pisteet(), 0);
    EXPECT_EQ(f->lblScore->Caption(), QStringLiteral("0")) << "its own score from the start";

    const std::vector<std::uint32_t> nextSeeds = {12, 13};
    size_t board = 0;
    boxes.onBox = [&](QMessageBox*) {
        EXPECT_EQ(f->Kulku.PeliKaynnissa(), 0) << "between two boards";
        EXPECT_EQ(f->Kulku.SarjaKaynnissa(), 1);
        if (board < nextSeeds.size())
            AsetaSiemen(nextSeeds[board++]);
    };
    Replay(first);
    EXPECT_EQ(boxes.texts, QStringList{kOnnistuit});
    ExpectState(State::Series);
    EXPECT_EQ(f->Kulku.SarjanTaso(), 30);
    auto second = GeneratorChoices(12, 30);
    OnePressTapsTheNextBoard(second);
    Replay(second);
    EXPECT_EQ(f->Kulku.SarjanTaso(), 45);
    auto third = GeneratorChoices(13, 45);
    OnePressTapsTheNextBoard(third);
    Replay(third);
    EXPECT_EQ(f->Kulku.SarjanTaso(), 60);
    EXPECT_EQ(f->Kulku.Pisteet(), 15 + 30 + 45);
    EXPECT_EQ(f->lblScore->Caption(), QStringLiteral("90"));
    EXPECT_EQ(boxes.texts.size(), 3);
    ExpectState(State::Series);
}

// A new game shows its own score, 0, at once, whatever the last one left on screen. A series
// has no countdown and shows none running: its time reads 0 in grey, as the window shows it
// when no limit is set, and the countdown's colour comes back when the series ends. A timed
// game shows its limit in black; an untimed one leaves the countdown as it was.
TEST_F(Play, ANewGameShowsItsOwnScoreAndASeriesNoCountdown) {
    const QColor black = ColorFromValue(clBlack);
    const QColor grey = ColorFromValue(clGray);
    const struct {
        const char* what;
        TButton* TfrmPomppeli::*button;
        int limitOn;
        const char* time;
        QColor colour;
    } cases[] = {
        {"a series after a timed game", &TfrmPomppeli::btnUusiPeli, 1, "0", grey},
        {"a series without a limit", &TfrmPomppeli::btnUusiPeli, 0, "0", grey},
        {"a timed game", &TfrmPomppeli::btnCustomPeli, 1, "45", black},
        {"an untimed game", &TfrmPomppeli::btnCustomPeli, 0, "17", grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeSettings(*f, [&c](score::GameSettings& a) {
            a.AikarajaPaalla = c.limitOn;
            a.Aikaraja = 45;
        });
        // What the last game left: its total and the time it had left.
        f->lblScore->SetCaption(QStringLiteral("83"));
        f->lblAika->SetCaption(QStringLiteral("17"));
        TButton* button = f->*c.button;
        Start(button, 7, 15);
        EXPECT_EQ(f->lblScore->Caption(), QStringLiteral("0"));
        EXPECT_EQ(f->lblAika->Caption(), QString::fromLatin1(c.time));
        for (const TLabel* label : {f->lblOtsake2, f->lblAika})
            EXPECT_EQ(label->FontColor(), c.colour) << label->Caption().toStdString();
        QTest::mouseClick(button, Qt::LeftButton); // stops it; 0 enters no top ten
        ASSERT_EQ(f->Kulku.PeliKaynnissa(), 0);
        const QColor afterwards = c.limitOn != 0 ? black : grey;
        for (const TLabel* label : {f->lblOtsake2, f->lblAika})
            EXPECT_EQ(label->FontColor(), afterwards) << "after the game";
    }
}

// The settings may turn the limit on while a series runs: the series still shows no countdown,
// and the countdown shows as on once it has ended.
TEST_F(Play, TheLimitTurnedOnDuringASeriesShowsOnlyAfterIt) {
    ChangeSettings(*f, [](score::GameSettings& a) { a.AikarajaPaalla = 0; });
    Start(f->btnUusiPeli, 7, 15);
    frmAsetus->Show();
    frmAsetus->cbAikaraja->click();
    ASSERT_EQ(f->Kulku.Asetukset().AikarajaPaalla, 1);
    EXPECT_EQ(f->lblAika->FontColor(), ColorFromValue(clGray)) << "during the series";
    EXPECT_EQ(f->lblOtsake2->FontColor(), ColorFromValue(clGray));
    frmAsetus->Close();
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    EXPECT_EQ(f->lblAika->FontColor(), ColorFromValue(clBlack)) << "after it";
    EXPECT_EQ(f->lblOtsake2->FontColor(), ColorFromValue(clBlack));
}

TEST_F(Play, AStuckSeriesSaysSoThenChecksTheTopTen) {
    Start(f->btnUusiPeli, 3, 15);
    pelikulku::TestAccess::Pisteet(f->Kulku) = 130; // with this tap, enters the default table at rank 8
    SetBoard({{0, 1, 1}, {1, 0, 1}, {6, 6, 2}});
    bool nameWindowDuringMessage = true;
    boxes.onBox = [&](QMessageBox*) {
        nameWindowDuringMessage = frmNewscore->isVisible();
        ExpectState(State::NoGame);
    };
    Tap(0, 0);
    EXPECT_EQ(boxes.texts, QStringList{kEiSiirtoja});
    EXPECT_FALSE(nameWindowDuringMessage);
    EXPECT_TRUE(frmNewscore->isVisible());
    EXPECT_EQ(f->Kulku.Sija(), 8);
    EXPECT_EQ(f->Kulku.Pisteet(), 131);
    ExpectState(State::NoGame);
}

TEST_F(Play, StoppingASeriesShowsNoMessageButChecksTheTopTen) {
    Start(f->btnUusiPeli, 3, 15);
    pelikulku::TestAccess::Pisteet(f->Kulku) = 800;
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty());
    ExpectState(State::NoGame);
    EXPECT_TRUE(frmNewscore->isVisible());
    EXPECT_EQ(f->Kulku.Sija(), 0);
    const int sum = BoardSum();
    Tap(5, 5);
    EXPECT_EQ(BoardSum(), sum) << "the board stays, no longer in play";
}

TEST_F(Play, ASingleGameClearedEndsWithItsMessage) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 20;
    const auto chosen = Start(f->btnCustomPeli, 21, 20);
    ExpectState(State::SingleGame);
    Replay(chosen);
    EXPECT_EQ(boxes.texts, QStringList{kOnnistuit});
    ExpectState(State::NoGame);
    EXPECT_FALSE(frmNewscore->isVisible()) << "single games have no top ten";
    EXPECT_EQ(f->Kulku.Pisteet(), 20);
    auto next = Start(f->btnCustomPeli, 23, 20);
    ExpectState(State::SingleGame);
    EXPECT_EQ(f->Kulku.Pisteet(), 0);
    OnePressTapsTheNextBoard(next);
}

TEST_F(Play, ASingleGameStuckOrStoppedEnds) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 20;
    Start(f->btnCustomPeli, 21, 20);
    SetBoard({{0, 1, 1}, {1, 0, 1}, {6, 6, 2}});
    Tap(0, 0);
    EXPECT_EQ(boxes.texts, QStringList{kEiSiirtoja});
    ExpectState(State::NoGame);

    auto next = Start(f->btnCustomPeli, 22, 20);
    OnePressTapsTheNextBoard(next);
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);
    EXPECT_EQ(boxes.texts.size(), 1) << "stopping shows nothing";
    ExpectState(State::NoGame);
}

TEST_F(Play, ACountdownOfSixtyShowsZeroAfterSixtyTicksAndLosesAtTheNext) {
    StartTimedGame(60, 3);
    ExpectState(State::SingleGame);
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("60"));
    for (int tick = 1; tick <= 60; ++tick)
        f->naks(f->tmrAika);
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("0"));
    EXPECT_TRUE(boxes.texts.isEmpty());
    boxes.onBox = [&](QMessageBox*) { EXPECT_FALSE(f->tmrAika->Enabled()); };
    f->naks(f->tmrAika);
    EXPECT_EQ(boxes.texts, QStringList{kAikaLoppui});
    ExpectState(State::NoGame);
}

TEST_F(Play, ATapAddsTheBonusAtOnceAndAnIllegalPressNothing) {
    StartTimedGame(20, 3);
    const int remaining = f->tmrAika->RemainingTime();
    const auto chosen = GeneratorChoices(5, 40);
    Tap(chosen.back().first, chosen.back().second);
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("23"));
    EXPECT_EQ(f->Kulku.AikaJaljella(), 23);
    EXPECT_LE(f->tmrAika->RemainingTime(), remaining) << "the tick schedule is not restarted";

    pelikulku::TestAccess::Ruudut(f->Kulku)[0][1] = 0; // makes a tap on (0, 0) illegal
    Tap(0, 0);
    EXPECT_EQ(f->Kulku.AikaJaljella(), 23);
    EXPECT_EQ(f->Kulku.Pisteet(), 1);
}

// Values from an edited score file can sit at the top of the 32-bit range: the sums stop
// there. Wrapped, the countdown would turn negative and lose at once, the score would show
// a minus sign, and the series level would make an empty board.
TEST_F(Play, SumsAtTheTopOfTheRangeStayThere) {
    constexpr int kTop = std::numeric_limits<std::int32_t>::max();
    StartTimedGame(kTop - 2, kTop);
    pelikulku::TestAccess::Pisteet(f->Kulku) = kTop;
    const auto chosen = GeneratorChoices(5, 40);
    Tap(chosen.back().first, chosen.back().second);
    EXPECT_EQ(f->Kulku.AikaJaljella(), kTop - 1) << "saturated, then one tick";
    EXPECT_EQ(f->lblAika->Caption(), QString::number(kTop - 1));
    EXPECT_EQ(f->Kulku.Pisteet(), kTop);
    EXPECT_EQ(f->lblScore->Caption(), QString::number(kTop));
    f->naks(f->tmrAika);
    EXPECT_TRUE(boxes.texts.isEmpty());
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);

    pelikulku::TestAccess::SarjanAlkutaso(f->Kulku) = kTop;
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    EXPECT_EQ(f->Kulku.SarjanTaso(), kTop);
    pelikulku::TestAccess::SeuraavaKentta(f->Kulku);
    EXPECT_EQ(f->Kulku.SarjanTaso(), kTop);
    EXPECT_EQ(lauta::Laske(f->Kulku.Ruudut()), lauta::Tilanne::Kesken) << "a full board, not an empty one";
}

TEST_F(Play, WithNoBonusATapAtZeroStillLosesAtTheNextTick) {
    StartTimedGame(0, 0);
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("0"));
    const auto chosen = GeneratorChoices(5, 40);
    Tap(chosen.back().first, chosen.back().second);
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("0"));
    EXPECT_TRUE(boxes.texts.isEmpty());
    f->naks(f->tmrAika);
    EXPECT_EQ(boxes.texts, QStringList{kAikaLoppui});
}

TEST_F(Play, ALimitOfZeroLosesAtTheFirstTick) {
    StartTimedGame(0, 3);
    f->naks(f->tmrAika);
    EXPECT_EQ(boxes.texts, QStringList{kAikaLoppui});
    ExpectState(State::NoGame);
}

TEST_F(Play, ClearingATimedGameStopsTheCountdownBeforeItsMessage) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 15;
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 1;
    pelikulku::TestAccess::Asetukset(f->Kulku).Aikaraja = 5;
    const auto chosen = Start(f->btnCustomPeli, 8, 15);
    boxes.onBox = [&](QMessageBox*) { EXPECT_FALSE(f->tmrAika->Enabled()); };
    Replay(chosen);
    EXPECT_EQ(boxes.texts, QStringList{kOnnistuit});
    ProcessEvents();
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(Play, AnUntimedGameLeavesTheCountdownAlone) {
    pelikulku::TestAccess::Asetukset(f->Kulku).AikarajaPaalla = 0;
    f->lblAika->SetCaption(QStringLiteral("17"));
    Start(f->btnCustomPeli, 5, 40);
    EXPECT_FALSE(f->tmrAika->Enabled());
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("17"));
}

TEST_F(Play, ThePressLatchesUntilAReleaseReachesTheBoard) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    SetBoard({{4, 5, 2}, {5, 4, 2}, {6, 5, 2}, {5, 6, 2}, {9, 9, 1}, {10, 10, 1}});
    Press(5, 5);
    EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 1);
    EXPECT_EQ(f->Kulku.Pisteet(), 1);
    Press(5, 5, Qt::RightButton); // a second button before the first is released
    EXPECT_EQ(f->Kulku.Pisteet(), 1);
    Release(5, 5, Qt::RightButton);
    Release(5, 5);
    EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 0);

    Press(0, 0, Qt::MiddleButton); // illegal: no latch, nothing changes
    EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 0);
    Release(0, 0, Qt::MiddleButton);
    Tap(5, 5, Qt::RightButton);
    EXPECT_EQ(f->Kulku.Pisteet(), 2) << "a right press taps like a left one";
    EXPECT_EQ(f->Kulku.Ruudut()[4][5], 0);
    EXPECT_EQ(f->Kulku.Ruudut()[5][5], 0) << "the tapped tile keeps its value";
}

// Whichever button's release reaches the board clears the latch, also with another button
// still held.
TEST_F(Play, EveryButtonsReleaseClearsTheLatch) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    SetBoard({{1, 1, 9},
              {2, 1, 9},
              {3, 1, 9},
              {2, 0, 9},
              {2, 2, 9},
              {1, 0, 9},
              {0, 1, 9},
              {1, 2, 9},
              {9, 9, 1},
              {10, 10, 1}});
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
        SCOPED_TRACE(button);
        const int score = f->Kulku.Pisteet();
        Press(1, 1, button);
        EXPECT_EQ(f->Kulku.Pisteet(), score + 1);
        EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 1);
        Release(1, 1, button);
        EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 0) << "this button's release left the latch set";
    }
    // The left holds the mouse; the right's press is ignored, and its release clears the
    // latch all the same, so the middle's press taps.
    Press(2, 1, Qt::LeftButton);
    Press(2, 1, Qt::RightButton);
    EXPECT_EQ(f->Kulku.Pisteet(), 4);
    Release(2, 1, Qt::RightButton);
    EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 0);
    Press(2, 1, Qt::MiddleButton);
    EXPECT_EQ(f->Kulku.Pisteet(), 5);
    Release(2, 1, Qt::MiddleButton);
    Release(2, 1, Qt::LeftButton);
}

TEST_F(Play, PressesOffTheBoardWhileItHoldsTheMouseAreIgnored) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    SetBoard({{0, 1, 2}, {1, 0, 2}, {9, 9, 1}, {10, 10, 1}});
    QWindow* window = f->windowHandle();
    const QPoint outside = f->imLauta->geometry().topLeft() + QPoint(-10, 5);
    QTest::mousePress(window, Qt::LeftButton, {}, outside); // off the board: no capture
    QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
    const QPoint corner = f->imLauta->geometry().topLeft();
    pelikulku::TestAccess::Ruudut(f->Kulku)[1][0] = 0; // (0, 0) illegal for the left press that captures the mouse
    QTest::mousePress(window, Qt::LeftButton, {}, corner);
    pelikulku::TestAccess::Ruudut(f->Kulku)[1][0] = 2;
    EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 0);
    QTest::mousePress(window, Qt::RightButton, {}, outside);
    EXPECT_EQ(f->Kulku.Pisteet(), 0) << "X = -10 is no tap";
    EXPECT_EQ(f->Kulku.Ruudut()[0][1], 2);
    QTest::mouseRelease(window, Qt::RightButton, {}, outside);
    QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
}

// Pixel 360 is the first beyond the board on either axis: while a left press holds the mouse
// a press there is reported to the board, and it is no tap, though every tile is legal.
TEST_F(Play, PressesJustPastTheLastPixelAreNoTaps) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    pelikulku::TestAccess::Ruudut(f->Kulku) = {};
    for (auto& column : pelikulku::TestAccess::Ruudut(f->Kulku))
        column.fill(5);
    const auto board = f->Kulku.Ruudut();
    QWindow* window = f->windowHandle();
    const QPoint origin = f->imLauta->geometry().topLeft();
    pelikulku::TestAccess::Ruudut(f->Kulku)[6][5] = 0; // the left press that captures the mouse is no tap
    QTest::mousePress(window, Qt::LeftButton, {}, origin + QPoint(5 * 30 + 15, 5 * 30 + 15));
    pelikulku::TestAccess::Ruudut(f->Kulku)[6][5] = 5;
    ASSERT_EQ(f->Kulku.HiiriAlhaalla(), 0);
    for (const QPoint past :
         {QPoint(360, 15), QPoint(15, 360), QPoint(360, 360), QPoint(359, 360)}) {
        SCOPED_TRACE(testing::Message() << past.x() << ", " << past.y());
        QTest::mousePress(window, Qt::RightButton, {}, origin + past);
        EXPECT_EQ(f->Kulku.Pisteet(), 0);
        EXPECT_EQ(f->Kulku.Ruudut(), board);
        QTest::mouseRelease(window, Qt::RightButton, {}, origin + past);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, origin);
}

TEST_F(Play, PixelEdgesMapToTheirTiles) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    SetBoard({{1, 0, 1}, {0, 1, 1}, {10, 11, 1}, {11, 10, 1}, {5, 5, 1}});
    const QPoint origin = f->imLauta->geometry().topLeft();
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, origin);
    EXPECT_EQ(f->Kulku.Ruudut()[1][0], 0) << "pixel (0, 0) is tile (0, 0)";
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, origin + QPoint(359, 359));
    EXPECT_EQ(f->Kulku.Ruudut()[10][11], 0) << "pixel (359, 359) is tile (11, 11)";
}

TEST_F(Play, ATapRepaintsTheBoardOnce) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    SetBoard({{4, 5, 2}, {5, 4, 2}, {6, 5, 2}, {5, 6, 2}, {9, 9, 1}, {10, 10, 1}});
    ProcessEvents();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    f->imLauta->installEventFilter(&counter);
    Press(5, 5);
    EXPECT_EQ(counter.paints, 1);
    f->imLauta->removeEventFilter(&counter);
    const QImage shown = f->imLauta->grab().toImage();
    EXPECT_EQ(shown.pixel(135, 165), TilePictures()[1].pixel(15, 15)) << "tile (4, 5) is 1";
}

TEST_F(Play, LevelZeroIsAnEmptyBoardThatNeverClears) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 0;
    Start(f->btnCustomPeli, 1, 0);
    EXPECT_EQ(BoardSum(), 0);
    for (int x = 0; x < 12; x += 5)
        Tap(x, x);
    EXPECT_TRUE(boxes.texts.isEmpty());
    ExpectState(State::SingleGame);
    const QImage emptyTile = TilePictures()[0];
    EXPECT_EQ(f->imLauta->Picture().pixel(15, 15), emptyTile.pixel(15, 15));
}

// ---- Keyboard play

namespace {

class KeyboardPlay : public Play {
protected:
    void Key(Qt::Key key) { QTest::keyClick(f->imLauta, key); }
    QRect CellFrame(int x, int y) const { return {30 * x, 30 * y, 30, 30}; }
    // The name of the board's focused cell: what a screen reader says of the cursor.
    QString SpokenCell() const {
        QAccessibleInterface* cell =
            QAccessible::queryAccessibleInterface(f->imLauta)->focusChild();
        return cell ? cell->text(QAccessible::Name) : QString();
    }
};

} // namespace

// Tab goes from the last button to the board, which shows its cursor; the arrows move it and
// stop at the edges; the frame lies over the picture and never in it.
TEST_F(KeyboardPlay, TabReachesTheBoardAndTheArrowsMoveTheCursor) {
    ASSERT_TRUE(ActivateWindow(f));
    f->btnAsetus->setFocus();
    QTest::keyClick(f->btnAsetus, Qt::Key_Tab);
    ASSERT_TRUE(f->imLauta->hasFocus()) << "the board comes after the six buttons";
    EXPECT_EQ(f->imLauta->Frame(), CellFrame(0, 0));
    // F3 starts a single game, and the focus stays on the board.
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 60;
    AsetaSiemen(31);
    QTest::keyClick(f->imLauta, Qt::Key_F3);
    ExpectState(State::SingleGame);
    EXPECT_TRUE(f->imLauta->hasFocus());
    const QImage picture = f->imLauta->Picture();
    const struct {
        Qt::Key key;
        int times;
        int x, y;
    } moves[] = {{Qt::Key_Left, 1, 0, 0},  {Qt::Key_Up, 1, 0, 0},      {Qt::Key_Right, 3, 3, 0},
                 {Qt::Key_Down, 2, 3, 2},  {Qt::Key_Right, 20, 11, 2}, {Qt::Key_Down, 20, 11, 11},
                 {Qt::Key_Left, 1, 10, 11}};
    pelikulku::TestAccess::Ruudut(f->Kulku)[10][11] = 7; // what the last cell of the moves holds, for the screen reader
    for (const auto& m : moves) {
        for (int i = 0; i < m.times; ++i)
            Key(m.key);
        EXPECT_EQ(f->imLauta->Frame(), CellFrame(m.x, m.y)) << m.x << ", " << m.y;
        EXPECT_EQ(f->KohdistinX, m.x);
        EXPECT_EQ(f->KohdistinY, m.y);
    }
    EXPECT_EQ(f->imLauta->Picture(), picture) << "the cursor is not drawn into the board";
    const QImage shown = f->imLauta->grab().toImage();
    EXPECT_NE(shown.pixel(300, 330), picture.pixel(300, 330)) << "the frame shows on screen";
    EXPECT_EQ(shown.pixel(315, 345), picture.pixel(315, 345)) << "the tile shows inside it";
    EXPECT_EQ(SpokenCell(), QStringLiteral("Rivi 12, sarake 11: 7"));
    EXPECT_EQ(f->Kulku.Pisteet(), 0) << "moving taps nothing";
}

// The first key on a board without its cursor only shows the cursor; a press of the mouse
// hides it again and puts it on the pressed cell.
TEST_F(KeyboardPlay, TheFirstKeyShowsTheCursorAndTheMouseHidesIt) {
    pelikulku::TestAccess::Asetukset(f->Kulku).Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    SetBoard({{4, 5, 2}, {5, 4, 2}, {6, 5, 2}, {5, 6, 2}, {9, 9, 1}, {10, 10, 1}});
    f->imLauta->setFocus();
    Tap(7, 8, Qt::RightButton); // illegal: changes nothing but the cursor's place
    EXPECT_TRUE(f->imLauta->Frame().isEmpty());
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Down}) {
        const int score = f->Kulku.Pisteet();
        Key(key);
        EXPECT_EQ(f->imLauta->Frame(), CellFrame(7, 8)) << "shown where the mouse pressed";
        EXPECT_EQ(f->Kulku.Pisteet(), score) << "the first key taps nothing";
        Press(5, 5);
        Release(5, 5);
        EXPECT_TRUE(f->imLauta->Frame().isEmpty()) << "hidden by the mouse";
        EXPECT_EQ(f->KohdistinX, 5);
        EXPECT_EQ(f->KohdistinY, 5);
        pelikulku::TestAccess::Ruudut(f->Kulku) = {};
        SetBoard({{4, 5, 2}, {5, 4, 2}, {6, 5, 2}, {5, 6, 2}, {9, 9, 1}, {10, 10, 1}});
        f->KohdistinX = 7;
        f->KohdistinY = 8;
    }
}

// Space and Enter tap the cursor's cell as a press on its centre and its release: legality,
// the latch, the bonus and the board's end all come with it. A held key taps once.
TEST_F(KeyboardPlay, SpaceAndEnterTapTheCursorsCell) {
    StartTimedGame(20, 3);
    SetBoard({{4, 5, 3}, {5, 4, 3}, {6, 5, 3}, {5, 6, 3}, {0, 1, 1}, {9, 9, 1}, {10, 10, 1}});
    f->imLauta->setFocus();
    Key(Qt::Key_Right); // shows the cursor on (0, 0)
    Key(Qt::Key_Space);
    EXPECT_EQ(f->Kulku.Pisteet(), 0) << "(0, 0) is illegal: its right neighbour is empty";
    for (int i = 0; i < 5; ++i) {
        Key(Qt::Key_Right);
        Key(Qt::Key_Down);
    }
    ASSERT_EQ(f->imLauta->Frame(), CellFrame(5, 5));
    Key(Qt::Key_Space);
    EXPECT_EQ(f->Kulku.Pisteet(), 1);
    EXPECT_EQ(f->Kulku.Ruudut()[4][5], 2);
    EXPECT_EQ(f->Kulku.AikaJaljella(), 23) << "the bonus";
    EXPECT_EQ(f->lblScore->Caption(), QStringLiteral("1"));
    EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 0) << "the release followed the press";
    EXPECT_EQ(SpokenCell(), QStringLiteral("Rivi 6, sarake 6: tyhjä"));
    QTest::sendKeyEvent(QTest::Press, f->imLauta, Qt::Key_Return, QString('\r'), {}, 0);
    EXPECT_EQ(f->Kulku.Pisteet(), 2);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, {}, QStringLiteral("\r"), true);
    QApplication::sendEvent(f->imLauta, &held);
    EXPECT_EQ(f->Kulku.Pisteet(), 2) << "the keyboard's repeat of a held key";
    QTest::sendKeyEvent(QTest::Release, f->imLauta, Qt::Key_Return, QString('\r'), {}, 0);

    // While a mouse button holds the latch, the key's press is ignored like a second
    // button's; its release clears the latch as that button's would.
    Press(9, 9);
    EXPECT_EQ(f->Kulku.Pisteet(), 2) << "(9, 9) is illegal, so the latch is set below by hand";
    pelikulku::TestAccess::HiiriAlhaalla(f->Kulku) = 1;
    Key(Qt::Key_Up); // the mouse hid the cursor: this only shows it
    Key(Qt::Key_Enter);
    EXPECT_EQ(f->Kulku.Pisteet(), 2);
    EXPECT_EQ(f->Kulku.HiiriAlhaalla(), 0);
    Release(9, 9);

    // The last tap ends the game with its message, as the mouse's would.
    pelikulku::TestAccess::Ruudut(f->Kulku) = {};
    SetBoard({{4, 5, 1}, {5, 4, 1}, {6, 5, 1}, {5, 6, 1}});
    pelikulku::TestAccess::Ruudut(f->Kulku)[5][4] = 0;
    Tap(5, 5, Qt::MiddleButton); // illegal for now; puts the cursor there, hidden
    pelikulku::TestAccess::Ruudut(f->Kulku)[5][4] = 1;
    EXPECT_EQ(f->Kulku.Pisteet(), 2);
    boxes.onBox = [&](QMessageBox*) { EXPECT_FALSE(f->tmrAika->Enabled()); };
    Key(Qt::Key_Up); // the mouse hid the cursor: this only shows it
    Key(Qt::Key_Space);
    EXPECT_EQ(boxes.texts, QStringList{kOnnistuit});
    ExpectState(State::NoGame);
}

// A series played by the keyboard alone: the box between two boards takes nothing from the
// next board's first tap.
TEST_F(KeyboardPlay, ASeriesBoardClearedByKeysLeadsToTheNext) {
    auto first = Start(f->btnUusiPeli, 11, 15);
    boxes.onBox = [&](QMessageBox*) { AsetaSiemen(12); };
    f->imLauta->setFocus();
    Key(Qt::Key_Left);
    auto tapByKeys = [&](std::pair<int, int> cell) {
        while (f->KohdistinX != cell.first)
            Key(f->KohdistinX < cell.first ? Qt::Key_Right : Qt::Key_Left);
        while (f->KohdistinY != cell.second)
            Key(f->KohdistinY < cell.second ? Qt::Key_Down : Qt::Key_Up);
        Key(Qt::Key_Space);
    };
    for (auto it = first.rbegin(); it != first.rend(); ++it)
        tapByKeys(*it);
    EXPECT_EQ(boxes.texts, QStringList{kOnnistuit});
    EXPECT_EQ(f->Kulku.SarjanTaso(), 30);
    const auto second = GeneratorChoices(12, 30);
    tapByKeys(second.back());
    EXPECT_EQ(f->Kulku.Pisteet(), 16) << "the first key on the next board taps";
}
