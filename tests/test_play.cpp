// Series and single games played through the main window with real mouse events.
#include "TestSupport.h"

#include "core/Arpa.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

#include <gtest/gtest.h>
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
        Press(x, y, button);
        Release(x, y, button);
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(f->windowHandle(), button, {}, TileCentre(x, y));
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(f->windowHandle(), button, {}, TileCentre(x, y));
    }
    QPoint TileCentre(int x, int y) const {
        return f->imLauta->geometry().topLeft() + QPoint(30 * x + 15, 30 * y + 15);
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

    // The release of a tap that opened a message box never reaches the board, so the latch
    // is still set: the next press only waits for its release, and changes nothing.
    void PressAfterAMessage() {
        EXPECT_EQ(f->HiiriAlhaalla, 1);
        const int score = f->Pisteet;
        const auto board = f->Ruudut;
        Tap(5, 5);
        EXPECT_EQ(f->Pisteet, score);
        EXPECT_EQ(f->Ruudut, board);
        EXPECT_EQ(f->HiiriAlhaalla, 0);
    }

    // A board with tiles only where listed, drawn on screen.
    void SetBoard(std::initializer_list<std::tuple<int, int, int>> tiles) {
        f->Ruudut = {};
        for (const auto& [x, y, v] : tiles)
            f->Ruudut[x][y] = v;
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y)
                f->ilKivet->Draw(f->imLauta->Canvas(), 30 * x, 30 * y, f->Ruudut[x][y]);
    }

    int BoardSum() const {
        int sum = 0;
        for (const auto& column : f->Ruudut)
            for (int v : column)
                sum += v;
        return sum;
    }

    void ExpectState(State state) {
        const bool series = state == State::Series;
        const bool single = state == State::SingleGame;
        EXPECT_EQ(f->PeliKaynnissa, state == State::NoGame ? 0 : 1);
        EXPECT_EQ(f->SarjaKaynnissa, series ? 1 : 0);
        EXPECT_EQ(f->btnUusiPeli->text(),
                  series ? QStringLiteral("Keskeytä sarja") : QStringLiteral("Uusi pelisarja"));
        EXPECT_EQ(f->btnUusiPeli->isEnabled(), !single);
        EXPECT_EQ(f->btnCustomPeli->text(),
                  single ? QStringLiteral("Keskeytä peli") : QStringLiteral("Yksittäinen peli"));
        EXPECT_EQ(f->btnCustomPeli->isEnabled(), !series);
        EXPECT_EQ(f->btnAsetus->isEnabled(), !single);
        EXPECT_EQ(f->tmrAika->Enabled(), single && f->AikarajaPaalla == 1);
    }

    void StartTimedGame(int limit, int bonus) {
        f->AikarajaPaalla = 1;
        f->Aikaraja = limit;
        f->AikarajanBonus = bonus;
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
    EXPECT_EQ(f->SarjanAlkutaso, 15);
    EXPECT_EQ(f->SarjanLisays, 15);
    Tap(3, 3);
    EXPECT_EQ(f->HiiriAlhaalla, 0);
    EXPECT_EQ(f->Pisteet, 0);
}

TEST_F(Play, ASeriesGrowsByFifteenAndSumsItsTapsAcrossBoards) {
    f->lblScore->SetCaption(QStringLiteral("77"));
    const auto first = Start(f->btnUusiPeli, 11, 15);
    ExpectState(State::Series);
    EXPECT_EQ(f->SarjanTaso, 15);
    EXPECT_EQ(f->Pisteet, 0);
    EXPECT_EQ(f->lblScore->Caption(), QStringLiteral("77")) << "shown only at the first tap";

    const std::vector<std::uint32_t> nextSeeds = {12, 13};
    size_t board = 0;
    boxes.onBox = [&](QMessageBox*) {
        EXPECT_EQ(f->PeliKaynnissa, 0) << "between two boards";
        EXPECT_EQ(f->SarjaKaynnissa, 1);
        if (board < nextSeeds.size())
            AsetaSiemen(nextSeeds[board++]);
    };
    Replay(first);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Onnistuit.")});
    ExpectState(State::Series);
    EXPECT_EQ(f->SarjanTaso, 30);
    PressAfterAMessage();
    Replay(GeneratorChoices(12, 30));
    EXPECT_EQ(f->SarjanTaso, 45);
    PressAfterAMessage();
    const auto third = GeneratorChoices(13, 45);
    Replay(third);
    EXPECT_EQ(f->SarjanTaso, 60);
    EXPECT_EQ(f->Pisteet, 15 + 30 + 45);
    EXPECT_EQ(f->lblScore->Caption(), QStringLiteral("90"));
    EXPECT_EQ(boxes.texts.size(), 3);
    ExpectState(State::Series);
}

TEST_F(Play, AStuckSeriesSaysSoThenChecksTheTopTen) {
    Start(f->btnUusiPeli, 3, 15);
    f->Pisteet = 130; // with this tap, enters the default table at rank 8
    SetBoard({{0, 1, 1}, {1, 0, 1}, {6, 6, 2}});
    bool nameWindowDuringMessage = true;
    boxes.onBox = [&](QMessageBox*) {
        nameWindowDuringMessage = frmNewscore->isVisible();
        ExpectState(State::NoGame);
    };
    Tap(0, 0);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Ei laillisia siirtoja jäljellä.")});
    EXPECT_FALSE(nameWindowDuringMessage);
    EXPECT_TRUE(frmNewscore->isVisible());
    EXPECT_EQ(f->Sija, 8);
    EXPECT_EQ(f->Pisteet, 131);
    ExpectState(State::NoGame);
}

TEST_F(Play, StoppingASeriesShowsNoMessageButChecksTheTopTen) {
    Start(f->btnUusiPeli, 3, 15);
    f->Pisteet = 800;
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty());
    ExpectState(State::NoGame);
    EXPECT_TRUE(frmNewscore->isVisible());
    EXPECT_EQ(f->Sija, 0);
    const int sum = BoardSum();
    Tap(5, 5);
    EXPECT_EQ(BoardSum(), sum) << "the board stays, no longer in play";
}

TEST_F(Play, ASingleGameClearedEndsWithItsMessage) {
    f->Taso = 20;
    const auto chosen = Start(f->btnCustomPeli, 21, 20);
    ExpectState(State::SingleGame);
    Replay(chosen);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Onnistuit.")});
    ExpectState(State::NoGame);
    EXPECT_FALSE(frmNewscore->isVisible()) << "single games have no top ten";
    EXPECT_EQ(f->Pisteet, 20);
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);
    ExpectState(State::SingleGame);
    EXPECT_EQ(f->Pisteet, 0);
    PressAfterAMessage();
}

TEST_F(Play, ASingleGameStuckOrStoppedEnds) {
    f->Taso = 20;
    Start(f->btnCustomPeli, 21, 20);
    SetBoard({{0, 1, 1}, {1, 0, 1}, {6, 6, 2}});
    Tap(0, 0);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Ei laillisia siirtoja jäljellä.")});
    ExpectState(State::NoGame);

    Start(f->btnCustomPeli, 22, 20);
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
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Hävisit, koska aika loppui.")});
    ExpectState(State::NoGame);
}

TEST_F(Play, ATapAddsTheBonusAtOnceAndAnIllegalPressNothing) {
    StartTimedGame(20, 3);
    const int remaining = f->tmrAika->RemainingTime();
    const auto chosen = GeneratorChoices(5, 40);
    Tap(chosen.back().first, chosen.back().second);
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("23"));
    EXPECT_EQ(f->AikaJaljella, 23);
    EXPECT_LE(f->tmrAika->RemainingTime(), remaining) << "the tick schedule is not restarted";

    f->Ruudut[0][1] = 0; // makes a tap on (0, 0) illegal
    Tap(0, 0);
    EXPECT_EQ(f->AikaJaljella, 23);
    EXPECT_EQ(f->Pisteet, 1);
}

// Values from an edited score file can sit at the top of the 32-bit range: the sums stop
// there. Wrapped, the countdown would turn negative and lose at once, the score would show
// a minus sign, and the series level would make an empty board.
TEST_F(Play, SumsAtTheTopOfTheRangeStayThere) {
    constexpr int kTop = std::numeric_limits<std::int32_t>::max();
    StartTimedGame(kTop - 2, kTop);
    f->Pisteet = kTop;
    const auto chosen = GeneratorChoices(5, 40);
    Tap(chosen.back().first, chosen.back().second);
    EXPECT_EQ(f->AikaJaljella, kTop - 1) << "saturated, then one tick";
    EXPECT_EQ(f->lblAika->Caption(), QString::number(kTop - 1));
    EXPECT_EQ(f->Pisteet, kTop);
    EXPECT_EQ(f->lblScore->Caption(), QString::number(kTop));
    f->naks(f->tmrAika);
    EXPECT_TRUE(boxes.texts.isEmpty());
    QTest::mouseClick(f->btnCustomPeli, Qt::LeftButton);

    f->SarjanAlkutaso = kTop;
    QTest::mouseClick(f->btnUusiPeli, Qt::LeftButton);
    EXPECT_EQ(f->SarjanTaso, kTop);
    f->SeuraavaKentta();
    EXPECT_EQ(f->SarjanTaso, kTop);
    EXPECT_EQ(lauta::Laske(f->Ruudut), lauta::Tilanne::Kesken) << "a full board, not an empty one";
}

TEST_F(Play, WithNoBonusATapAtZeroStillLosesAtTheNextTick) {
    StartTimedGame(0, 0);
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("0"));
    const auto chosen = GeneratorChoices(5, 40);
    Tap(chosen.back().first, chosen.back().second);
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("0"));
    EXPECT_TRUE(boxes.texts.isEmpty());
    f->naks(f->tmrAika);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Hävisit, koska aika loppui.")});
}

TEST_F(Play, ALimitOfZeroLosesAtTheFirstTick) {
    StartTimedGame(0, 3);
    f->naks(f->tmrAika);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Hävisit, koska aika loppui.")});
    ExpectState(State::NoGame);
}

TEST_F(Play, ClearingATimedGameStopsTheCountdownBeforeItsMessage) {
    f->Taso = 15;
    f->AikarajaPaalla = 1;
    f->Aikaraja = 5;
    const auto chosen = Start(f->btnCustomPeli, 8, 15);
    boxes.onBox = [&](QMessageBox*) { EXPECT_FALSE(f->tmrAika->Enabled()); };
    Replay(chosen);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Onnistuit.")});
    ProcessEvents();
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(Play, AnUntimedGameLeavesTheCountdownAlone) {
    f->AikarajaPaalla = 0;
    f->lblAika->SetCaption(QStringLiteral("17"));
    Start(f->btnCustomPeli, 5, 40);
    EXPECT_FALSE(f->tmrAika->Enabled());
    EXPECT_EQ(f->lblAika->Caption(), QStringLiteral("17"));
}

TEST_F(Play, ThePressLatchesUntilAReleaseReachesTheBoard) {
    f->Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    SetBoard({{4, 5, 2}, {5, 4, 2}, {6, 5, 2}, {5, 6, 2}, {9, 9, 1}, {10, 10, 1}});
    Press(5, 5);
    EXPECT_EQ(f->HiiriAlhaalla, 1);
    EXPECT_EQ(f->Pisteet, 1);
    Press(5, 5, Qt::RightButton); // a second button before the first is released
    EXPECT_EQ(f->Pisteet, 1);
    Release(5, 5, Qt::RightButton);
    Release(5, 5);
    EXPECT_EQ(f->HiiriAlhaalla, 0);

    Press(0, 0, Qt::MiddleButton); // illegal: no latch, nothing changes
    EXPECT_EQ(f->HiiriAlhaalla, 0);
    Release(0, 0, Qt::MiddleButton);
    Tap(5, 5, Qt::RightButton);
    EXPECT_EQ(f->Pisteet, 2) << "a right press taps like a left one";
    EXPECT_EQ(f->Ruudut[4][5], 0);
    EXPECT_EQ(f->Ruudut[5][5], 0) << "the tapped tile keeps its value";
}

TEST_F(Play, PressesOffTheBoardWhileItHoldsTheMouseAreIgnored) {
    f->Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    SetBoard({{0, 1, 2}, {1, 0, 2}, {9, 9, 1}, {10, 10, 1}});
    QWindow* window = f->windowHandle();
    const QPoint outside = f->imLauta->geometry().topLeft() + QPoint(-10, 5);
    QTest::mousePress(window, Qt::LeftButton, {}, outside); // off the board: no capture
    QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
    const QPoint corner = f->imLauta->geometry().topLeft();
    f->Ruudut[1][0] = 0; // (0, 0) illegal for the left press that captures the mouse
    QTest::mousePress(window, Qt::LeftButton, {}, corner);
    f->Ruudut[1][0] = 2;
    EXPECT_EQ(f->HiiriAlhaalla, 0);
    QTest::mousePress(window, Qt::RightButton, {}, outside);
    EXPECT_EQ(f->Pisteet, 0) << "X = -10 is no tap";
    EXPECT_EQ(f->Ruudut[0][1], 2);
    QTest::mouseRelease(window, Qt::RightButton, {}, outside);
    QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
}

TEST_F(Play, PixelEdgesMapToTheirTiles) {
    f->Taso = 60;
    Start(f->btnCustomPeli, 31, 60);
    SetBoard({{1, 0, 1}, {0, 1, 1}, {10, 11, 1}, {11, 10, 1}, {5, 5, 1}});
    const QPoint origin = f->imLauta->geometry().topLeft();
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, origin);
    EXPECT_EQ(f->Ruudut[1][0], 0) << "pixel (0, 0) is tile (0, 0)";
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, origin + QPoint(359, 359));
    EXPECT_EQ(f->Ruudut[10][11], 0) << "pixel (359, 359) is tile (11, 11)";
}

TEST_F(Play, ATapRepaintsTheBoardOnce) {
    f->Taso = 60;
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
    EXPECT_EQ(shown.pixel(135, 165), f->ilKivet->Image(1).pixel(15, 15)) << "tile (4, 5) is 1";
}

TEST_F(Play, LevelZeroIsAnEmptyBoardThatNeverClears) {
    f->Taso = 0;
    Start(f->btnCustomPeli, 1, 0);
    EXPECT_EQ(BoardSum(), 0);
    for (int x = 0; x < 12; x += 5)
        Tap(x, x);
    EXPECT_TRUE(boxes.texts.isEmpty());
    ExpectState(State::SingleGame);
    const QImage emptyTile = f->ilKivet->Image(0);
    EXPECT_EQ(f->imLauta->Picture().pixel(15, 15), emptyTile.pixel(15, 15));
}
