// SPDX-License-Identifier: MIT
#include "core/Yhdistys.h"

#include "core/Asetukset.h"
#include "core/Ennatys.h"

#include <algorithm>
#include <numeric>

namespace yhdistys {

namespace {

void LisaaRivi(score::ScoreTable& taulukko, const Rivi& rivi) {
    const int sija = ennatys::Sija(taulukko.scores, rivi.pisteet);
    if (sija == ennatys::EiSijaa)
        return;
    // The shift opens the slot first; writing before it would overwrite the row that has to move
    // down one place.
    ennatys::SiirraAlas(taulukko, sija);
    taulukko.names[sija] = rivi.nimi;
    taulukko.scores[sija] = rivi.pisteet;
}

// A setting counts as changed when oma differs from tallennettu. With 300 in the file and 240 last
// saved, an oma of 240 gives 300 and an oma of 200 gives 200. If both games changed it, this
// game's value wins.
std::int32_t Valitse(std::int32_t levylla, std::int32_t oma, std::int32_t tallennettu) {
    return oma != tallennettu ? oma : levylla;
}

} // namespace

score::ScoreTable Jarjestetty(score::ScoreTable taulukko) {
    // Row numbers are sorted instead of rows, because names and scores lie in separate arrays and
    // must move together.
    std::array<int, score::kRows> jarjestys;
    std::iota(jarjestys.begin(), jarjestys.end(), 0);
    std::stable_sort(jarjestys.begin(), jarjestys.end(), [&taulukko](int a, int b) {
        return taulukko.scores[a] > taulukko.scores[b];
    });
    score::ScoreTable jarjestetty;
    for (int i = 0; i < score::kRows; ++i) {
        jarjestetty.names[i] = taulukko.names[jarjestys[i]];
        jarjestetty.scores[i] = taulukko.scores[jarjestys[i]];
    }
    return jarjestetty;
}

score::ScoreTable YhdistaTaulukko(score::ScoreTable levylla, const std::vector<Rivi>& uudet) {
    levylla = Jarjestetty(levylla);
    for (const Rivi& rivi : uudet)
        LisaaRivi(levylla, rivi);
    return levylla;
}

score::GameSettings YhdistaAsetukset(const score::GameSettings& levylla,
                                     const score::GameSettings& omat,
                                     const score::GameSettings& tallennetut) {
    score::GameSettings yhdistetyt;
    for (const asetukset::Asetus& asetus : asetukset::kAsetukset) {
        // A pointer to member lets one loop serve the fields listed in kAsetukset; a field left
        // out of that list would not be merged.
        const auto kentta = asetus.kentta;
        yhdistetyt.*kentta = Valitse(levylla.*kentta, omat.*kentta, tallennetut.*kentta);
    }
    return yhdistetyt;
}

Tulokset Yhdista(const Tulokset& levylla, const Muutokset& pelin) {
    return {YhdistaTaulukko(levylla.taulukko, pelin.uudetRivit),
            YhdistaAsetukset(levylla.asetukset, pelin.asetukset, pelin.tallennetutAsetukset)};
}

bool KaikkiMukana(const score::ScoreTable& taulukko, const std::vector<Rivi>& uudet) {
    for (std::size_t i = 0; i < uudet.size(); ++i) {
        const Rivi& rivi = uudet[i];
        int ylempana = 0;
        bool mukana = false;
        for (int r = 0; r < score::kRows; ++r) {
            mukana = mukana || (taulukko.names[r] == rivi.nimi && taulukko.scores[r] == rivi.pisteet);
            ylempana += taulukko.scores[r] > rivi.pisteet;
        }
        // Newer rows of the same score go above this one; they are in the table if it is not.
        int uudempiaSamoja = 0;
        for (std::size_t j = i + 1; j < uudet.size(); ++j)
            uudempiaSamoja += uudet[j].pisteet == rivi.pisteet;
        int samoja = 0;
        for (int r = 0; r < score::kRows; ++r)
            samoja += taulukko.scores[r] == rivi.pisteet;
        // Equal rows count as above only up to the number of newer new ones, since older equal
        // rows belong below. With nine higher rows and one equal, a newer equal row makes 10 and
        // the row may be absent; without one it stays 9 and the answer is false.
        ylempana += std::min(samoja, uudempiaSamoja);
        if (!mukana && ylempana < score::kRows)
            return false;
    }
    return true;
}

} // namespace yhdistys
