// SPDX-License-Identifier: MIT
// The four settings of a single game in one table: each one's line in the score file, its
// value at start-up and when there is no file, and the range and large step of the settings
// window's control. The codec, the merge of two games' saves, the comparison of settings, the
// main window, the settings window and the tests read them here.
#pragma once

#include "core/ScoreCodec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace asetukset {

struct Asetus {
    std::int32_t score::GameSettings::*kentta;
    // The key of its line in the score file, in Windows-1252 ("\xE4" is the letter a with
    // diaeresis).
    std::string_view avain;
    std::int32_t alussa; // set when the main window is created, before the file is read
    std::int32_t oletus; // when there is no score file
    // What the settings window lets the player choose: lowest, highest and the large step of
    // its scroll bar. A file may bring any 32-bit value.
    std::int32_t alin;
    std::int32_t ylin;
    std::int32_t isoAskel;
    // A flag: 0 or 1, a check box in the settings window, saved as 1 when not 0.
    bool lippu;
};

// In the order of the score file's lines.
inline constexpr std::array<Asetus, 4> kAsetukset = {{
    {&score::GameSettings::AikarajaPaalla, "Aikaraja p\xE4\xE4ll\xE4:", 0, 0, 0, 1, 0, true},
    {&score::GameSettings::Aikaraja, "Aikaraja:", 240, 60, 0, 600, 30, false},
    {&score::GameSettings::AikarajanBonus, "Aikarajan bonus:", 0, 3, 0, 60, 5, false},
    {&score::GameSettings::Taso, "Taso:", 0, 60, 15, 250, 15, false},
}};

// Every field of score::GameSettings has its row, and one only: the file, the merge of two
// games' saves and the comparison of settings go through the rows alone, so a field without
// a row would be neither saved, merged nor compared.
constexpr bool JokainenKenttaKerran() {
    for (std::size_t i = 0; i < kAsetukset.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (kAsetukset[i].kentta == kAsetukset[j].kentta)
                return false;
    return sizeof(score::GameSettings) == kAsetukset.size() * sizeof(std::int32_t);
}
static_assert(JokainenKenttaKerran(), "a field of score::GameSettings without its row");

inline constexpr const Asetus& kAikarajaPaalla = kAsetukset[0];
inline constexpr const Asetus& kAikaraja = kAsetukset[1];
inline constexpr const Asetus& kAikarajanBonus = kAsetukset[2];
inline constexpr const Asetus& kTaso = kAsetukset[3];

// The four values that the given column of the table holds, e.g. Arvot(&Asetus::oletus).
constexpr score::GameSettings Arvot(std::int32_t Asetus::*sarake) {
    score::GameSettings arvot;
    for (const Asetus& asetus : kAsetukset)
        arvot.*asetus.kentta = asetus.*sarake;
    return arvot;
}

inline constexpr score::GameSettings kAlussa = Arvot(&Asetus::alussa);
inline constexpr score::GameSettings kOletukset = Arvot(&Asetus::oletus);

} // namespace asetukset
