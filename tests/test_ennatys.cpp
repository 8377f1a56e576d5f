// SPDX-License-Identifier: MIT
// The top ten's ranking and the entry of a name, without any window.
#include "core/Ennatys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Pisteet = std::array<std::int32_t, score::kRows>;

// Falls by 85 a row, with no score twice, so after a shift each score still tells which row it
// came from.
const Pisteet kOletukset = {800, 715, 630, 545, 460, 375, 290, 205, 120, 35};

// Reads up to the first zero, so bytes behind it stay out of the comparison; the buffer must hold
// a zero.
std::string Nimi(const score::NameBuffer& puskuri) {
    return std::string(reinterpret_cast<const char*>(puskuri.data()));
}

// Each name is one letter, a zero and then the same letter to the end. Row 4 is 'e', 0, 'e', 'e'
// and so on, so the bytes behind the zero also tell whose buffer it was.
score::ScoreTable Numeroitu() {
    score::ScoreTable taulukko;
    for (int rivi = 0; rivi < score::kRows; ++rivi) {
        taulukko.names[rivi].fill(static_cast<unsigned char>('a' + rivi));
        taulukko.names[rivi][1] = 0;
        taulukko.scores[rivi] = kOletukset[rivi];
    }
    return taulukko;
}

} // namespace

// A tie takes the highest of the equal rows: 5 against 9, 9, 9, 5, 5, 5, 5 gets index 3, the first
// of the fives. A result below the last row gets no rank, while 0 in a table of zeros gets the top
// one.
TEST(Ennatys, RanksAboveEveryRowItEqualsOrBeats) {
    const Pisteet tasan = {9, 9, 9, 5, 5, 5, 5, 1, 1, 1};
    const struct {
        Pisteet pisteet;
        std::int32_t tulos;
        int sija;
    } tapaukset[] = {
        {kOletukset, 801, 0},
        {kOletukset, 800, 0},
        {kOletukset, 799, 1},
        {kOletukset, 36, 9},
        {kOletukset, 35, 9},
        {kOletukset, 34, ennatys::EiSijaa},
        {kOletukset, -5, ennatys::EiSijaa},
        {tasan, 5, 3},
        {tasan, 9, 0},
        {tasan, 1, 7},
        {tasan, 0, ennatys::EiSijaa},
        {Pisteet{}, 0, 0},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(ennatys::Sija(t.pisteet, t.tulos), t.sija) << "result " << t.tulos;
}

// Every rank is tried from a fresh table, since an entry changes it in place. At rank 9 nothing
// moves down and just the old tenth row is lost.
TEST(Ennatys, EntryMovesTheRowsBelowDownAndDropsTheTenth) {
    for (int sija = 0; sija < score::kRows; ++sija) {
        score::ScoreTable taulukko = Numeroitu();
        ennatys::Lisaa(taulukko, sija, "Uusi", 999);
        for (int rivi = 0; rivi < sija; ++rivi) {
            EXPECT_EQ(taulukko.scores[rivi], kOletukset[rivi]);
            EXPECT_EQ(Nimi(taulukko.names[rivi]), std::string(1, static_cast<char>('a' + rivi)));
        }
        EXPECT_EQ(taulukko.scores[sija], 999);
        EXPECT_EQ(Nimi(taulukko.names[sija]), "Uusi");
        for (int rivi = sija + 1; rivi < score::kRows; ++rivi) {
            EXPECT_EQ(taulukko.scores[rivi], kOletukset[rivi - 1]) << "entered at " << sija;
            EXPECT_EQ(Nimi(taulukko.names[rivi]),
                      std::string(1, static_cast<char>('a' + rivi - 1)));
        }
    }
}

TEST(Ennatys, NameKeepsNineteenBytesAndTheBytesBehindItsZero) {
    score::ScoreTable taulukko = Numeroitu();
    // Of 25 letters, 19 stay at indexes 0 to 18, and index 19 holds the closing zero.
    ennatys::Lisaa(taulukko, 2, std::string(25, 'x'), 1);
    EXPECT_EQ(Nimi(taulukko.names[2]), std::string(19, 'x'));
    EXPECT_EQ(taulukko.names[2][19], 0);

    taulukko = Numeroitu();
    ennatys::Lisaa(taulukko, 4, "ab", 1);
    // The buffer at row 4 was row 4's before the entry: its bytes behind the zero stay.
    EXPECT_EQ(taulukko.names[4][2], 0);
    EXPECT_EQ(taulukko.names[4][3], 'e');
    EXPECT_EQ(taulukko.names[4][19], 'e');

    taulukko = Numeroitu();
    ennatys::Lisaa(taulukko, 0, "", 1);
    EXPECT_EQ(taulukko.names[0][0], 0) << "an empty name";
}
