// SPDX-License-Identifier: MIT
// Two games saving into one score file: what one game brings to a save is merged into what
// the file holds by then, so that no game drops the other's results.
#pragma once

#include "core/ScoreCodec.h"

#include <cstdint>
#include <vector>

namespace yhdistys {

// A row of the top ten: the name's whole buffer and the score.
struct Rivi {
    score::NameBuffer nimi{};
    std::int32_t pisteet = 0;
};

struct Tulokset {
    score::ScoreTable taulukko;
    score::GameSettings asetukset;
};

// What one game brings to a save.
struct Muutokset {
    std::vector<Rivi> uudetRivit;             // entered since its last save, oldest first
    score::GameSettings asetukset;            // its settings now
    score::GameSettings tallennetutAsetukset; // its settings at its last load or save
};

// The rows in order, best first; rows of equal score keep their order. A file whose rows
// came out of order (edited by hand, written by something else) is ranked against in order.
score::ScoreTable Jarjestetty(score::ScoreTable taulukko);

// The ten best of the file's rows (put in order first) and the new rows, each row once: every
// new row, oldest first, goes in where the name window's ranking puts it, above the rows of
// equal score. A new row below the tenth does not enter.
score::ScoreTable YhdistaTaulukko(score::ScoreTable levylla, const std::vector<Rivi>& uudet);

// Setting by setting: the game's value where it changed that setting since its last save,
// otherwise the file's.
score::GameSettings YhdistaAsetukset(const score::GameSettings& levylla,
                                     const score::GameSettings& omat,
                                     const score::GameSettings& tallennetut);

Tulokset Yhdista(const Tulokset& levylla, const Muutokset& pelin);

// True when every new row that earned its place is in `taulukko` (what a save writes): the
// row is there, or ten rows rank above it there (a higher score, or an equal score of a newer
// new row, which goes above it). A save that would leave out a row that belongs there is not
// made.
bool KaikkiMukana(const score::ScoreTable& taulukko, const std::vector<Rivi>& uudet);

} // namespace yhdistys
