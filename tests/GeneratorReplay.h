#pragma once

#include "core/Arpa.h"
#include "core/Lauta.h"

#include <utility>
#include <vector>

// The cells that the board generator chooses for `n` reverse taps from `seed`, found by
// drawing the same numbers the same way. Tapping them last first clears the board.
inline std::vector<std::pair<int, int>> GeneratorChoices(std::uint32_t seed, int n) {
    AsetaSiemen(seed);
    lauta::Ruudukko board{};
    std::vector<std::pair<int, int>> chosen;
    for (int i = 0; i < n; ++i) {
        bool choosable = false;
        for (int x = 0; x < lauta::Koko; ++x)
            for (int y = 0; y < lauta::Koko; ++y)
                choosable = choosable || !lauta::NaapuriTaynna(board, x, y);
        if (!choosable)
            break;
        int x = 0;
        int y = 0;
        do {
            x = Arvo(lauta::Koko);
            y = Arvo(lauta::Koko);
        } while (lauta::NaapuriTaynna(board, x, y));
        lauta::NaapuritJarjestyksessa(x, y, [&](int nx, int ny) { ++board[nx][ny]; });
        chosen.emplace_back(x, y);
    }
    return chosen;
}
