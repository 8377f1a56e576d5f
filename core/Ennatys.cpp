// SPDX-License-Identifier: MIT
#include "core/Ennatys.h"

#include <algorithm>
#include <cstring>

namespace ennatys {

int Sija(const std::array<std::int32_t, score::kRows>& pisteet, std::int32_t tulos) {
    constexpr int kKymmenes = score::kRows - 1;
    if (tulos < pisteet[kKymmenes])
        return EiSijaa;
    int sija = kKymmenes;
    // Relies on scores sorted from high to low. With 100, 80, 80, 50 at the top, a result of 80
    // climbs past both equal rows and stops at row 1.
    while (sija > 0 && pisteet[sija - 1] <= tulos)
        --sija;
    return sija;
}

void KirjoitaNimi(std::string_view nimi, score::NameBuffer& puskuri) {
    constexpr std::size_t kPisin = score::kNameBytes - 1;
    const std::size_t pituus = std::min(nimi.size(), kPisin);
    std::memcpy(puskuri.data(), nimi.data(), pituus);
    puskuri[pituus] = 0;
}

void SiirraAlas(score::ScoreTable& taulukko, int sija) {
    // Runs from the bottom up so that each row is copied before it is overwritten. For the last
    // row nothing moves.
    for (int i = score::kRows - 1; i > sija; --i) {
        taulukko.names[i] = taulukko.names[i - 1];
        taulukko.scores[i] = taulukko.scores[i - 1];
    }
}

void Lisaa(score::ScoreTable& taulukko, int sija, std::string_view nimi, std::int32_t tulos) {
    // Must come first, or the new entry would overwrite the row that should move down.
    SiirraAlas(taulukko, sija);
    KirjoitaNimi(nimi, taulukko.names[sija]);
    taulukko.scores[sija] = tulos;
}

} // namespace ennatys
