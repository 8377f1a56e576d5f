// SPDX-License-Identifier: MIT
#include "core/Arpa.h"
#include "core/Lauta.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using lauta::Koko;
using lauta::Ruudukko;

namespace {

// Records what the rules draw, so the tests can see which tiles were redrawn.
struct PiirtoLoki : lauta::Piirto {
    struct Ruutu {
        int arvo, px, py;
    };
    std::vector<Ruutu> ruudut;
    int paivityksia = 0;
    void PiirraRuutu(int arvo, int px, int py) override { ruudut.push_back({arvo, px, py}); }
    void PaivitaLauta() override { ++paivityksia; }
};

int Summa(const Ruudukko& r) {
    int summa = 0;
    for (const auto& sarake : r)
        for (int arvo : sarake)
            summa += arvo;
    return summa;
}

Ruudukko Taynna(int arvo) {
    Ruudukko r{};
    for (auto& sarake : r)
        sarake.fill(arvo);
    return r;
}

} // namespace

TEST(Arpa, ZeroAndNegativeDrawNothing) {
    AsetaSiemen(7);
    const int ensimmainen = Arvo(1000000);
    AsetaSiemen(7);
    EXPECT_EQ(Arvo(0), 0);
    EXPECT_EQ(Arvo(-5), 0);
    EXPECT_EQ(Arvo(1000000), ensimmainen);
}

TEST(Arpa, DrawsStayInRangeAndCoverIt) {
    AsetaSiemen(1);
    std::vector<int> nahty(12);
    for (int i = 0; i < 5000; ++i) {
        const int v = Arvo(12);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 12);
        ++nahty[v];
    }
    for (int kerrat : nahty)
        EXPECT_GT(kerrat, 300);
}

TEST(Lauta, NoTapsGiveAnEmptyBoardDrawnWhole) {
    for (int n : {0, -1, -1000}) {
        Ruudukko r = Taynna(5);
        PiirtoLoki loki;
        lauta::ArvoLauta(r, n, loki);
        EXPECT_EQ(Summa(r), 0) << n;
        ASSERT_EQ(loki.ruudut.size(), 144u);
        EXPECT_EQ(loki.paivityksia, 1);
        // x-major order: the second tile drawn is (0, 1).
        EXPECT_EQ(loki.ruudut[1].px, 0);
        EXPECT_EQ(loki.ruudut[1].py, 30);
        EXPECT_EQ(loki.ruudut[143].px, 330);
        EXPECT_EQ(loki.ruudut[143].py, 330);
    }
}

// On an empty board every cell may be chosen, so the first two draws are the cell: column,
// then row.
TEST(Lauta, OneTapRaisesExactlyTheNeighboursOfTheChosenCell) {
    for (std::uint32_t siemen = 0; siemen < 200; ++siemen) {
        AsetaSiemen(siemen);
        const int x = Arvo(Koko);
        const int y = Arvo(Koko);
        AsetaSiemen(siemen);
        Ruudukko r{};
        PiirtoLoki loki;
        lauta::Siirrot valitut;
        lauta::ArvoLauta(r, 1, loki, &valitut);
        ASSERT_EQ(valitut, (lauta::Siirrot{{x, y}})) << "seed " << siemen;
        Ruudukko odotettu{};
        lauta::NaapuritJarjestyksessa(x, y, [&](int nx, int ny) { odotettu[nx][ny] = 1; });
        ASSERT_EQ(r, odotettu) << "seed " << siemen;
    }
}

TEST(Lauta, HugeLevelsStopAtSaturationWithinTheCap) {
    for (std::uint32_t siemen : {1u, 2u, 3u}) {
        AsetaSiemen(siemen);
        Ruudukko r{};
        PiirtoLoki loki;
        lauta::ArvoLauta(r, 2147483647, loki);
        EXPECT_EQ(loki.ruudut.size(), 144u);
        for (int x = 0; x < Koko; ++x) {
            for (int y = 0; y < Koko; ++y) {
                EXPECT_GE(r[x][y], 0);
                EXPECT_LE(r[x][y], 10);
                EXPECT_TRUE(lauta::NaapuriTaynna(r, x, y)) << "cell still choosable";
            }
        }
    }
}

// Tapping the chosen cells again, last first, is a run of legal taps that clears the board,
// also when generation stopped at saturation.
TEST(Lauta, EveryBoardClearsByReplayingItsReverseTaps) {
    for (int n : {1, 15, 30, 45, 360, 2147483647}) {
        const std::uint32_t siemen = 1000 + static_cast<std::uint32_t>(n % 97);
        AsetaSiemen(siemen);
        Ruudukko r{};
        PiirtoLoki loki;
        lauta::Siirrot valitut = {{3, 3}}; // left over from before: cleared first
        lauta::ArvoLauta(r, n, loki, &valitut);
        ASSERT_FALSE(valitut.empty());
        EXPECT_LE(valitut.size(), static_cast<std::size_t>(n));
        for (auto it = valitut.rbegin(); it != valitut.rend(); ++it) {
            ASSERT_TRUE(lauta::SiirtoLaillinen(r, it->first, it->second)) << n;
            if (it + 1 != valitut.rend()) {
                ASSERT_EQ(lauta::Laske(r), lauta::Tilanne::Kesken);
            }
            lauta::Napauta(r, it->first, it->second, loki);
        }
        EXPECT_EQ(Summa(r), 0) << n;
        EXPECT_EQ(lauta::Laske(r), lauta::Tilanne::Tyhjennetty);
    }
}

// The cells are only reported: the board, the draws and the drawing are those of a
// generation without them, and all n are reported while cells are left to choose.
TEST(Lauta, ReportingTheChosenCellsChangesNothing) {
    for (int n : {0, 15, 100}) {
        AsetaSiemen(77);
        Ruudukko ilman{};
        PiirtoLoki lokiIlman;
        lauta::ArvoLauta(ilman, n, lokiIlman);
        const int seuraavaIlman = Arvo(1000000);

        AsetaSiemen(77);
        Ruudukko kanssa{};
        PiirtoLoki lokiKanssa;
        lauta::Siirrot valitut;
        lauta::ArvoLauta(kanssa, n, lokiKanssa, &valitut);

        EXPECT_EQ(kanssa, ilman) << n;
        EXPECT_EQ(Arvo(1000000), seuraavaIlman) << n;
        EXPECT_EQ(lokiKanssa.ruudut.size(), lokiIlman.ruudut.size());
        EXPECT_EQ(lokiKanssa.paivityksia, 1);
        EXPECT_EQ(valitut.size(), static_cast<std::size_t>(n));
    }
}

TEST(Lauta, NeighbourCapLooksOnlyAtNeighbours) {
    Ruudukko r{};
    r[5][5] = 10; // the cell itself does not count
    EXPECT_FALSE(lauta::NaapuriTaynna(r, 5, 5));
    EXPECT_TRUE(lauta::NaapuriTaynna(r, 4, 5));
    EXPECT_TRUE(lauta::NaapuriTaynna(r, 5, 6));
    EXPECT_FALSE(lauta::NaapuriTaynna(r, 4, 4)); // diagonal
}

// (cell, tiles it lowers) for a corner, an edge and an inner cell.
TEST(Lauta, TapLowersTheNeighboursOnTheBoardOnly) {
    const std::vector<std::tuple<int, int, int>> tapaukset = {
        {0, 0, 2}, {11, 11, 2}, {0, 5, 3}, {6, 11, 3}, {5, 5, 4}};
    for (const auto& [x, y, muuttuu] : tapaukset) {
        Ruudukko r = Taynna(3);
        PiirtoLoki loki;
        ASSERT_TRUE(lauta::SiirtoLaillinen(r, x, y));
        lauta::Napauta(r, x, y, loki);
        EXPECT_EQ(Summa(r), 3 * 144 - muuttuu);
        EXPECT_EQ(r[x][y], 3) << "the tapped tile keeps its value";
        ASSERT_EQ(static_cast<int>(loki.ruudut.size()), muuttuu);
        EXPECT_EQ(loki.paivityksia, 0);
        for (const auto& ruutu : loki.ruudut) {
            EXPECT_EQ(ruutu.arvo, 2);
            EXPECT_EQ(r[ruutu.px / 30][ruutu.py / 30], 2);
        }
    }
}

TEST(Lauta, TapDrawsNeighboursLeftUpRightDown) {
    Ruudukko r = Taynna(1);
    PiirtoLoki loki;
    lauta::Napauta(r, 5, 5, loki);
    ASSERT_EQ(loki.ruudut.size(), 4u);
    EXPECT_EQ(std::make_pair(loki.ruudut[0].px, loki.ruudut[0].py), std::make_pair(120, 150));
    EXPECT_EQ(std::make_pair(loki.ruudut[1].px, loki.ruudut[1].py), std::make_pair(150, 120));
    EXPECT_EQ(std::make_pair(loki.ruudut[2].px, loki.ruudut[2].py), std::make_pair(180, 150));
    EXPECT_EQ(std::make_pair(loki.ruudut[3].px, loki.ruudut[3].py), std::make_pair(150, 180));
}

TEST(Lauta, LegalityDependsOnTheNeighboursNotOnTheTile) {
    Ruudukko r = Taynna(1);
    r[5][5] = 0;
    EXPECT_TRUE(lauta::SiirtoLaillinen(r, 5, 5)) << "an empty tile with full neighbours";
    EXPECT_FALSE(lauta::SiirtoLaillinen(r, 4, 5));
    EXPECT_FALSE(lauta::SiirtoLaillinen(r, 5, 6));
    EXPECT_TRUE(lauta::SiirtoLaillinen(r, 4, 4)) << "diagonal does not count";
    r[1][0] = 0;
    EXPECT_FALSE(lauta::SiirtoLaillinen(r, 0, 0)) << "corner with one empty neighbour";
}

TEST(Lauta, CountTellsClearedBeforeStuck) {
    EXPECT_EQ(lauta::Laske(Taynna(0)), lauta::Tilanne::Tyhjennetty);
    Ruudukko r{};
    r[0][0] = 1; // its only neighbours are empty: nothing is legal
    EXPECT_EQ(lauta::Laske(r), lauta::Tilanne::Jumissa);
    r[1][1] = 1; // (0, 1) and (1, 0) now touch two tiles, yet each has an empty neighbour
    EXPECT_EQ(lauta::Laske(r), lauta::Tilanne::Jumissa);
    EXPECT_EQ(lauta::Laske(Taynna(1)), lauta::Tilanne::Kesken);
}
