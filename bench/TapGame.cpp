// SPDX-License-Identifier: MIT
// Taps on the game's board, started the way the program starts, played through the main
// window's own handlers. Prints the time of each tap (see TapTimer.h), and then the time
// of a whole new board, generated, drawn and repainted, at each level of the rules
// benchmark: "generate_<level>_ns=<median>".
#include "core/Arpa.h"
#include "core/Lauta.h"
#include "platform/Application.h"
#include "probe/FirstFrame.h"
#include "probe/TapTimer.h"
#include "TestAccess.h"
#include "windows/HurjaPomppeli.h"
#include "windows/PomppeliMain.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// Single games of 360 reverse taps, each played back by its reverse taps but for the last
// one, which would clear the board and open a message box; then the next board.
class ReplayedGames {
public:
    QPoint Next() {
        if (left_ <= 1)
            NewBoard();
        const auto [x, y] = choices_[--left_];
        return {x * lauta::RuudunKoko + lauta::RuudunKoko / 2,
                y * lauta::RuudunKoko + lauta::RuudunKoko / 2};
    }

    void CheckScore() const {
        if (frmPomppeli->Kulku.Pisteet() != static_cast<int>(choices_.size() - left_))
            throw std::runtime_error("not every tap was taken by the game");
    }

private:
    static constexpr int kLevel = 360;

    // Learns the cells of a board by generating it first, off the screen.
    struct NoScreen : lauta::Piirto {
        void PiirraRuutu(int, int, int) override {}
        void PaivitaLauta() override {}
    };

    void NewBoard() {
        if (!choices_.empty())
            CheckScore();
        ++seed_;
        NoScreen screen;
        lauta::Ruudukko board{};
        AsetaSiemen(seed_);
        lauta::ArvoLauta(board, kLevel, screen, &choices_);
        if (frmPomppeli->Kulku.PeliKaynnissa() == 1)
            frmPomppeli->btnCustomPeliClick(frmPomppeli); // ends the game in play
        pelikulku::TestAccess::Asetukset(frmPomppeli->Kulku).Taso = kLevel;
        pelikulku::TestAccess::Asetukset(frmPomppeli->Kulku).AikarajaPaalla = 0;
        AsetaSiemen(seed_);
        frmPomppeli->btnCustomPeliClick(frmPomppeli);
        left_ = choices_.size();
    }

    std::uint32_t seed_ = 1000;
    lauta::Siirrot choices_;
    std::size_t left_ = 0;
};

std::int64_t Median(std::vector<std::int64_t> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void TimeNewBoards(int repeats) {
    for (int level : {15, 60, 360, INT_MAX}) {
        std::vector<std::int64_t> durations;
        for (int i = 0; i < repeats; ++i) {
            const std::int64_t start = MonotonicNanoseconds();
            pelikulku::TestAccess::ArvoLauta(frmPomppeli->Kulku, level);
            durations.push_back(MonotonicNanoseconds() - start);
        }
        std::printf("generate_%d_ns=%lld\n", level, static_cast<long long>(Median(durations)));
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    const int count = IntegerArgument(argc, argv, "taps", 1000);
    const int warmUp = IntegerArgument(argc, argv, "warm-up", 50);
    const int boards = IntegerArgument(argc, argv, "boards", 200);
    int status = 1;
    try {
        LuoIkkunat(application);
        ReplayedGames games;
        const TapTarget target{frmPomppeli, frmPomppeli->imLauta, [&] { return games.Next(); }};
        const MeasureAfterFirstFrame measurement(frmPomppeli, [&] {
            PrintTaps(TimeTaps(target, warmUp, count));
            games.CheckScore();
            TimeNewBoards(boards);
        });
        application.Run();
        status = measurement.Status();
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
    // The windows go without their close handlers: nothing is written to the score file.
    application.DestroyForms();
    return status;
}
