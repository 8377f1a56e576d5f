// SPDX-License-Identifier: MIT
// Two games saving into one file: the merge of the file's table with one game's new rows,
// and of the settings.
#include "core/Yhdistys.h"

#include "core/Ennatys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace yhdistys;

namespace {

using Scores = std::array<std::int32_t, score::kRows>;

score::NameBuffer Nimi(const std::string& text, unsigned char behind = 0) {
    score::NameBuffer buffer;
    buffer.fill(behind);
    ennatys::KirjoitaNimi(text, buffer);
    return buffer;
}

// Rows "D0" ... "D9" with the given scores: the table in the file.
score::ScoreTable Levylla(const Scores& scores) {
    score::ScoreTable table;
    for (int i = 0; i < score::kRows; ++i) {
        table.names[i] = Nimi("D" + std::to_string(i), 0xD0);
        table.scores[i] = scores[i];
    }
    return table;
}

std::vector<std::string> Names(const score::ScoreTable& table) {
    std::vector<std::string> names;
    for (const auto& name : table.names)
        names.emplace_back(reinterpret_cast<const char*>(name.data()));
    return names;
}

const Scores kSteps = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};

TEST(YhdistaTaulukko, EachNewRowGoesWhereTheRankingPutsIt) {
    const struct {
        const char* what;
        std::vector<Rivi> uudet;
        Scores scores;
        std::vector<std::string> names;
    } cases[] = {
        {"no new rows: the file stays as it is",
         {},
         kSteps,
         {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"}},
        {"above the best",
         {{Nimi("A"), 150}},
         {150, 100, 90, 80, 70, 60, 50, 40, 30, 20},
         {"A", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"}},
        {"equal to a row: above it",
         {{Nimi("A"), 60}},
         {100, 90, 80, 70, 60, 60, 50, 40, 30, 20},
         {"D0", "D1", "D2", "D3", "A", "D4", "D5", "D6", "D7", "D8"}},
        {"equal to the tenth: enters, the tenth drops out",
         {{Nimi("A"), 10}},
         {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
         {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "A"}},
        {"below the tenth: does not enter",
         {{Nimi("A"), 9}},
         kSteps,
         {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"}},
        {"two rows of one score: the later above",
         {{Nimi("A"), 85}, {Nimi("B"), 85}},
         {100, 90, 85, 85, 80, 70, 60, 50, 40, 30},
         {"D0", "D1", "B", "A", "D2", "D3", "D4", "D5", "D6", "D7"}},
        {"a second row pushes the first one out",
         {{Nimi("A"), 10}, {Nimi("B"), 95}},
         {100, 95, 90, 80, 70, 60, 50, 40, 30, 20},
         {"D0", "B", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const score::ScoreTable file = Levylla(kSteps);
        const score::ScoreTable merged = YhdistaTaulukko(file, c.uudet);
        EXPECT_EQ(merged.scores, c.scores);
        EXPECT_EQ(Names(merged), c.names);
        for (int i = 0; i < score::kRows; ++i) {
            if (c.names[i][0] == 'D') {
                EXPECT_EQ(merged.names[i], file.names[c.names[i][1] - '0'])
                    << "row " << i << ": a row of the file keeps its whole buffer";
            }
        }
    }
}

TEST(YhdistaTaulukko, ANewRowKeepsEveryByteOfItsBuffer) {
    const score::NameBuffer buffer = Nimi("Liisa", 0x7E);
    const score::ScoreTable merged = YhdistaTaulukko(Levylla(kSteps), {{buffer, 75}});
    EXPECT_EQ(merged.names[3], buffer);
    EXPECT_EQ(merged.names[4], Levylla(kSteps).names[3]) << "the rows below move down whole";
}

// The case that lost results: two games start from one file, each enters a row; whichever
// saves last, both rows are in the file.
TEST(YhdistaTaulukko, TwoGamesKeepBothRowsInEitherOrder) {
    const score::ScoreTable start = Levylla(kSteps);
    const Rivi aaaa{Nimi("AAAA"), 75};
    const Rivi bbbb{Nimi("BBBB"), 55};
    const score::ScoreTable aFirst = YhdistaTaulukko(YhdistaTaulukko(start, {aaaa}), {bbbb});
    const score::ScoreTable bFirst = YhdistaTaulukko(YhdistaTaulukko(start, {bbbb}), {aaaa});
    EXPECT_EQ(aFirst, bFirst);
    EXPECT_EQ(Names(aFirst), (std::vector<std::string>{"D0", "D1", "D2", "AAAA", "D3", "D4", "BBBB",
                                                       "D5", "D6", "D7"}));
}

TEST(YhdistaAsetukset, EachSettingIsTheGamesWhereItChangedItOtherwiseTheFiles) {
    // Every value differs from every other, so that no setting's comparison can stand in
    // for another's.
    const score::GameSettings tallennetut{0, 61, 3, 62};
    const score::GameSettings levylla{1, 120, 5, 90};
    const struct {
        const char* what;
        score::GameSettings omat;
        score::GameSettings odotettu;
    } cases[] = {
        {"nothing changed", tallennetut, levylla},
        {"the level changed", {0, 61, 3, 200}, {1, 120, 5, 200}},
        {"the time limit changed", {0, 300, 3, 62}, {1, 300, 5, 90}},
        {"the bonus changed", {0, 61, 10, 62}, {1, 120, 10, 90}},
        {"the flag changed", {2, 61, 3, 62}, {2, 120, 5, 90}},
        {"the countdown changed", {1, 300, 10, 62}, {1, 300, 10, 90}},
        {"changed back to what was saved", tallennetut, levylla},
        {"everything changed", {2, 0, 0, 15}, {2, 0, 0, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(YhdistaAsetukset(levylla, c.omat, tallennetut), c.odotettu);
    }
}

TEST(Yhdista, MergesTheTableAndTheSettingsTogether) {
    const Tulokset levylla{Levylla(kSteps), {0, 61, 3, 62}};
    const Muutokset pelin{{{Nimi("A"), 200}}, {0, 61, 3, 100}, {0, 61, 3, 62}};
    const Tulokset merged = Yhdista(levylla, pelin);
    EXPECT_EQ(merged.taulukko, YhdistaTaulukko(levylla.taulukko, pelin.uudetRivit));
    EXPECT_EQ(merged.asetukset, (score::GameSettings{0, 61, 3, 100}));
}

// Two games both changed the level since they read the file: the one that saves last wins.
// (The file holds the first game's 100; this game read 60 and set 200.)
TEST(Yhdista, ASettingThatBothGamesChangedTakesTheLastSavesValue) {
    const Tulokset levylla{Levylla(kSteps), {1, 120, 5, 100}};
    const Muutokset pelin{{}, {1, 120, 5, 200}, {1, 120, 5, 60}};
    EXPECT_EQ(Yhdista(levylla, pelin).asetukset, (score::GameSettings{1, 120, 5, 200}));
}

// A file whose rows came out of order: its rows are put in order first (rows of equal score
// in the order they stood), and a new row ranks among them as it would in a table in order.
TEST(YhdistaTaulukko, RanksAgainstTheFilesRowsInOrder) {
    const score::ScoreTable sekaisin = Levylla({10, 1000, 950, 20, 990, 930, 950, 30, 960, 980});
    EXPECT_EQ(Names(Jarjestetty(sekaisin)),
              (std::vector<std::string>{"D1", "D4", "D9", "D8", "D2", "D6", "D5", "D7", "D3",
                                        "D0"}));
    const score::ScoreTable yhdistetty = YhdistaTaulukko(sekaisin, {{Nimi("Uusi"), 940}});
    EXPECT_EQ(Names(yhdistetty), (std::vector<std::string>{"D1", "D4", "D9", "D8", "D2", "D6",
                                                           "Uusi", "D5", "D7", "D3"}));
    EXPECT_EQ(yhdistetty.scores,
              (Scores{1000, 990, 980, 960, 950, 950, 940, 930, 30, 20}));
}

// Every new row that earned its place must be in what a save writes; one that ten rows
// outrank (a higher score, or an equal score of a newer new row) is rightly left out.
TEST(KaikkiMukana, EveryNewRowThatEarnedItsPlaceIsInTheTable) {
    const score::ScoreTable levylla = Levylla(kSteps);
    const Rivi uusi{Nimi("Uusi"), 75};
    const Rivi samaUudempi{Nimi("Toka"), 10};
    const Rivi samaVanhempi{Nimi("Eka"), 10};
    const Rivi alhaalla{Nimi("Alin"), 5};
    const score::ScoreTable uusiMukana = YhdistaTaulukko(levylla, {uusi});
    const score::ScoreTable molemmatSamat = YhdistaTaulukko(levylla, {samaVanhempi, samaUudempi});
    score::ScoreTable vainVanhempi = levylla;
    vainVanhempi.names[9] = samaVanhempi.nimi; // the newer one of equal score is missing
    const struct {
        const char* what;
        score::ScoreTable taulukko;
        std::vector<Rivi> uudet;
        bool mukana;
    } cases[] = {
        {"the row entered", uusiMukana, {uusi}, true},
        {"the row left out", levylla, {uusi}, false},
        {"no new rows", levylla, {}, true},
        {"below the tenth row", levylla, {alhaalla}, true},
        {"equal to the tenth row, left out", levylla, {samaVanhempi}, false},
        {"two of equal score, the newer above the older", molemmatSamat,
         {samaVanhempi, samaUudempi},
         true},
        {"the newer of equal score left out", vainVanhempi, {samaVanhempi, samaUudempi}, false},
        {"one of two rows left out", uusiMukana, {uusi, {Nimi("Muu"), 95}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KaikkiMukana(c.taulukko, c.uudet), c.mukana) << c.what;
}

} // namespace
