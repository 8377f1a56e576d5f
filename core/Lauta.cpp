// SPDX-License-Identifier: MIT
#include "core/Lauta.h"

#include "core/Arpa.h"

namespace lauta {

namespace {

// Keeps count of the cells that the generator may still choose, so that generation can stop
// when there are none instead of drawing for ever.
class Valinnat {
public:
    bool JotainJaljella() const { return vapaita_ > 0; }

    // The tile at (x, y) has just become full: its neighbours may no longer be chosen.
    void Tayttyi(int x, int y) {
        NaapuritJarjestyksessa(x, y, [this](int nx, int ny) {
            if (taysiaNaapureita_[nx][ny]++ == 0)
                --vapaita_;
        });
    }

private:
    std::array<std::array<int, Koko>, Koko> taysiaNaapureita_{};
    int vapaita_ = Koko * Koko;
};

void PiirraKaikki(const Ruudukko& ruudut, Piirto& piirto) {
    for (int x = 0; x < Koko; ++x)
        for (int y = 0; y < Koko; ++y)
            piirto.PiirraRuutu(ruudut[x][y], x * RuudunKoko, y * RuudunKoko);
}

} // namespace

bool NaapuriTaynna(const Ruudukko& ruudut, int x, int y) {
    bool taynna = false;
    NaapuritJarjestyksessa(x, y,
                           [&](int nx, int ny) { taynna = taynna || ruudut[nx][ny] >= Taysi; });
    return taynna;
}

bool SiirtoLaillinen(const Ruudukko& ruudut, int x, int y) {
    bool laillinen = true;
    NaapuritJarjestyksessa(x, y,
                           [&](int nx, int ny) { laillinen = laillinen && ruudut[nx][ny] != 0; });
    return laillinen;
}

void ArvoLauta(Ruudukko& ruudut, int n, Piirto& piirto, Siirrot* valitut) {
    for (auto& sarake : ruudut)
        sarake.fill(0);
    if (valitut)
        valitut->clear();
    Valinnat valinnat;
    for (int kierros = 0; kierros < n && valinnat.JotainJaljella(); ++kierros) {
        int x = 0;
        int y = 0;
        do {
            x = Arvo(Koko);
            y = Arvo(Koko);
        } while (NaapuriTaynna(ruudut, x, y));
        if (valitut)
            valitut->emplace_back(x, y);
        NaapuritJarjestyksessa(x, y, [&](int nx, int ny) {
            if (++ruudut[nx][ny] == Taysi)
                valinnat.Tayttyi(nx, ny);
        });
    }
    PiirraKaikki(ruudut, piirto);
    piirto.PaivitaLauta();
}

void Napauta(Ruudukko& ruudut, int x, int y, Piirto& piirto) {
    NaapuritJarjestyksessa(x, y, [&](int nx, int ny) {
        --ruudut[nx][ny];
        piirto.PiirraRuutu(ruudut[nx][ny], nx * RuudunKoko, ny * RuudunKoko);
    });
}

// Runs after every tap: it looks at all 144 tiles for one that is not empty, then stops at the
// first legal tap it finds.
Tilanne Laske(const Ruudukko& ruudut) {
    bool tyhja = true;
    for (const auto& sarake : ruudut)
        for (std::int32_t arvo : sarake)
            tyhja = tyhja && arvo == 0;
    if (tyhja)
        return Tilanne::Tyhjennetty;
    for (int x = 0; x < Koko; ++x)
        for (int y = 0; y < Koko; ++y)
            if (SiirtoLaillinen(ruudut, x, y))
                return Tilanne::Kesken;
    return Tilanne::Jumissa;
}

} // namespace lauta
