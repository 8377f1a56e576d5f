// SPDX-License-Identifier: MIT
// The top ten of series: where a result ranks, and a name entered at its rank.
#pragma once

#include "core/ScoreCodec.h"

#include <cstdint>
#include <string_view>

namespace ennatys {

// No rank: the result is below the tenth row.
constexpr int EiSijaa = -1;

// The row that a series result takes, 0 the best: above every row whose score it equals or
// beats. EiSijaa when it is below the tenth row's score.
int Sija(const std::array<std::int32_t, score::kRows>& pisteet, std::int32_t tulos);

// Stores name bytes (Windows-1252) in a buffer: at most the first 19, then a zero byte. The
// bytes behind the zero byte keep what they held.
void KirjoitaNimi(std::string_view nimi, score::NameBuffer& puskuri);

// Makes room at row `sija` (0 ... 9): the rows from there on move down one and the tenth
// drops out. Row `sija` keeps what it held until it is written.
void SiirraAlas(score::ScoreTable& taulukko, int sija);

// Enters a result at row `sija` (0 ... 9): SiirraAlas, and the row takes the name and the
// score. The name's buffer is the one that
// stood at that row, so the bytes behind its zero byte are those of the row before.
void Lisaa(score::ScoreTable& taulukko, int sija, std::string_view nimi, std::int32_t tulos);

} // namespace ennatys
