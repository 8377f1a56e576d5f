// SPDX-License-Identifier: MIT
#include "core/Yhdistys.h"

#include "core/Asetukset.h"
#include "core/Ennatys.h"

namespace yhdistys {

namespace {

void LisaaRivi(score::ScoreTable& taulukko, const Rivi& rivi) {
    const int sija = ennatys::Sija(taulukko.scores, rivi.pisteet);
    if (sija == ennatys::EiSijaa)
        return;
    ennatys::SiirraAlas(taulukko, sija);
    taulukko.names[sija] = rivi.nimi;
    taulukko.scores[sija] = rivi.pisteet;
}

std::int32_t Valitse(std::int32_t levylla, std::int32_t oma, std::int32_t tallennettu) {
    return oma != tallennettu ? oma : levylla;
}

} // namespace

score::ScoreTable YhdistaTaulukko(score::ScoreTable levylla, const std::vector<Rivi>& uudet) {
    for (const Rivi& rivi : uudet)
        LisaaRivi(levylla, rivi);
    return levylla;
}

score::GameSettings YhdistaAsetukset(const score::GameSettings& levylla,
                                     const score::GameSettings& omat,
                                     const score::GameSettings& tallennetut) {
    score::GameSettings yhdistetyt;
    for (const asetukset::Asetus& asetus : asetukset::kAsetukset) {
        const auto kentta = asetus.kentta;
        yhdistetyt.*kentta = Valitse(levylla.*kentta, omat.*kentta, tallennetut.*kentta);
    }
    return yhdistetyt;
}

Tulokset Yhdista(const Tulokset& levylla, const Muutokset& pelin) {
    return {YhdistaTaulukko(levylla.taulukko, pelin.uudetRivit),
            YhdistaAsetukset(levylla.asetukset, pelin.asetukset, pelin.tallennetutAsetukset)};
}

} // namespace yhdistys
