// SPDX-License-Identifier: MIT
#include "core/Pelikulku.h"

#include "core/Arpa.h"
#include "core/Ennatys.h"
#include "core/Summa.h"

namespace pelikulku {

namespace {

// The rules draw as they go; the flow tells its listener afterwards what changed instead.
struct EiPiirtoa : lauta::Piirto {
    void PiirraRuutu(int, int, int) override {}
    void PaivitaLauta() override {}
};

} // namespace

template <class Tapahtuma> void Pelikulku::Kerro(Tapahtuma&& tapahtuma) {
    if (kuuntelija_)
        tapahtuma(*kuuntelija_);
}

// ---- Start-up and the score file

void Pelikulku::Alusta(const score::GameSettings& asetukset) {
    AlustaArpa();
    hiiriAlhaalla_ = false;
    lautaPelissa_ = false;
    aikaKay_ = false;
    tila_ = Pelitila::EiPelia;
    peliNappiKaytossa_ = true;
    sarjanAlkutaso_ = kSarjanAlkutaso;
    sarjanLisays_ = kSarjanLisays;
    asetukset_ = asetukset;
    for (auto& nimi : parhaatNimet_)
        nimi = std::make_unique<score::NameBuffer>();
}

void Pelikulku::Ladattu(const score::ScoreTable& taulukko, const score::GameSettings& asetukset) {
    // A score is ranked against rows in order.
    AsetaTaulukko(yhdistys::Jarjestetty(taulukko));
    asetukset_ = asetukset;
    tallentamattomatRivit_.clear();
    tallennetutAsetukset_ = asetukset;
    Kerro([](Kuuntelija& k) { k.TilaMuuttui(); });
}

yhdistys::Tulokset Pelikulku::Tulokset() const {
    return {Taulukko(), asetukset_};
}

yhdistys::Muutokset Pelikulku::Muutokset() const {
    return {tallentamattomatRivit_, asetukset_, tallennetutAsetukset_};
}

void Pelikulku::Tallennettu(const yhdistys::Tulokset& tiedostossa) {
    AsetaTaulukko(tiedostossa.taulukko);
    // Another game may have changed the settings, the countdown's limit among them.
    const bool muuttui = asetukset_ != tiedostossa.asetukset;
    asetukset_ = tiedostossa.asetukset;
    // In the file now, even where the save reported a failure after writing them: the next
    // save writes the file again with them, but does not enter them again.
    tallentamattomatRivit_.clear();
    tallennetutAsetukset_ = tiedostossa.asetukset;
    if (muuttui)
        Kerro([](Kuuntelija& k) { k.TilaMuuttui(); });
}

void Pelikulku::TaulukkoLevylta(const score::ScoreTable& taulukko) {
    AsetaTaulukko(taulukko);
}

void Pelikulku::VapautaNimet() {
    for (auto& nimi : parhaatNimet_)
        nimi.reset();
}

score::ScoreTable Pelikulku::Taulukko() const {
    score::ScoreTable taulukko;
    for (int rivi = 0; rivi < score::kRows; ++rivi) {
        if (parhaatNimet_[rivi])
            taulukko.names[rivi] = *parhaatNimet_[rivi];
        taulukko.scores[rivi] = parhaatPisteet_[rivi];
    }
    return taulukko;
}

void Pelikulku::AsetaTaulukko(const score::ScoreTable& taulukko) {
    std::vector<int> muuttuneet;
    for (int rivi = 0; rivi < score::kRows; ++rivi) {
        if (!parhaatNimet_[rivi])
            continue;
        if (*parhaatNimet_[rivi] != taulukko.names[rivi] ||
            parhaatPisteet_[rivi] != taulukko.scores[rivi])
            muuttuneet.push_back(rivi);
        *parhaatNimet_[rivi] = taulukko.names[rivi];
        parhaatPisteet_[rivi] = taulukko.scores[rivi];
    }
    if (!muuttuneet.empty())
        Kerro([&muuttuneet](Kuuntelija& k) { k.TaulukkoMuuttui(muuttuneet); });
}

// ---- The states of play

void Pelikulku::AsetaTila(Pelitila tila) {
    tila_ = tila;
    // A game's end gives the single game back, also while the settings window is open; a
    // series takes it, and a single game holds it as its stop.
    peliNappiKaytossa_ = tila != Pelitila::Sarja;
    Kerro([](Kuuntelija& k) { k.TilaMuuttui(); });
}

bool Pelikulku::AikarajaKaytossa() const {
    return asetukset_.AikarajaPaalla != 0 && tila_ != Pelitila::Sarja;
}

void Pelikulku::AsetaPisteetJaKerro(std::int32_t pisteet) {
    pisteet_ = pisteet;
    Kerro([](Kuuntelija& k) { k.PisteetMuuttuivat(); });
}

// Ends a series; the caller tells how and ranks the score.
void Pelikulku::SarjaLoppui() {
    lautaPelissa_ = false;
    AsetaTila(Pelitila::EiPelia);
}

// Ends a single game and its countdown; the caller tells how.
void Pelikulku::PeliLoppui() {
    lautaPelissa_ = false;
    aikaKay_ = false;
    AsetaTila(Pelitila::EiPelia);
}

// ---- A series

void Pelikulku::SarjaNappi() {
    if (tila_ == Pelitila::Sarja) {
        SarjaLoppui();
        Kerro([](Kuuntelija& k) { k.Keskeytetty(Pelitila::Sarja); });
        TarkistaEnnatys();
        return;
    }
    if (tila_ != Pelitila::EiPelia)
        return;
    AsetaPisteetJaKerro(0);
    aikaJaljella_ = 0;
    Kerro([](Kuuntelija& k) { k.AikaMuuttui(Ajanmuutos::Nollattu); });
    AsetaTila(Pelitila::Sarja);
    sarjanTaso_ = Summa(sarjanAlkutaso_, -std::int64_t{sarjanLisays_});
    SeuraavaKentta();
}

void Pelikulku::SeuraavaKentta() {
    sarjanTaso_ = Summa(sarjanTaso_, sarjanLisays_);
    ArvoLauta(sarjanTaso_);
    lautaPelissa_ = true;
    Kerro([](Kuuntelija& k) { k.KenttaAlkoi(); });
}

std::int64_t Pelikulku::Kentta() const {
    if (sarjanLisays_ <= 0)
        return 1;
    return (std::int64_t{sarjanTaso_} - sarjanAlkutaso_) / sarjanLisays_ + 1;
}

// ---- A single game

void Pelikulku::PeliNappi() {
    if (tila_ == Pelitila::Yksittainen) {
        PeliLoppui();
        Kerro([](Kuuntelija& k) { k.Keskeytetty(Pelitila::Yksittainen); });
        return;
    }
    if (tila_ != Pelitila::EiPelia || !peliNappiKaytossa_)
        return;
    AsetaPisteetJaKerro(0);
    AsetaTila(Pelitila::Yksittainen);
    ArvoLauta(asetukset_.Taso);
    lautaPelissa_ = true;
    if (asetukset_.AikarajaPaalla != 0) {
        aikaKay_ = true;
        aikaJaljella_ = asetukset_.Aikaraja;
        Kerro([](Kuuntelija& k) {
            k.TilaMuuttui();
            k.AikaMuuttui(Ajanmuutos::Alkoi);
        });
    }
    Kerro([](Kuuntelija& k) { k.PeliAlkoi(); });
}

// ---- The board

void Pelikulku::ArvoLauta(std::int32_t n) {
    EiPiirtoa eiPiirtoa;
    lauta::ArvoLauta(ruudut_, n, eiPiirtoa);
    Kerro([](Kuuntelija& k) { k.LautaUusittiin(); });
}

bool Pelikulku::SiirtoLaillinen(int x, int y) const {
    return lauta::SiirtoLaillinen(ruudut_, x, y);
}

void Pelikulku::Napauta(int x, int y) {
    if (!lautaPelissa_ || hiiriAlhaalla_ || x < 0 || x >= lauta::Koko || y < 0 || y >= lauta::Koko)
        return;
    if (!SiirtoLaillinen(x, y)) {
        Kerro([x, y](Kuuntelija& k) { k.LaitonSiirto(x, y); });
        return;
    }
    EiPiirtoa eiPiirtoa;
    lauta::Napauta(ruudut_, x, y, eiPiirtoa);
    lauta::Siirrot laskeneet;
    lauta::NaapuritJarjestyksessa(x, y,
                                  [&laskeneet](int nx, int ny) { laskeneet.emplace_back(nx, ny); });
    pisteet_ = Summa(pisteet_, 1);
    // A tap adds its bonus and a second, and the countdown then takes its second as a tick
    // does.
    if (aikaKay_) {
        aikaJaljella_ = Summa(aikaJaljella_, std::int64_t{asetukset_.AikarajanBonus} + 1);
        Naks();
    }
    hiiriAlhaalla_ = true;
    Kerro([&laskeneet, x, y](Kuuntelija& k) {
        k.PisteetMuuttuivat();
        k.RuudutMuuttuivat(laskeneet);
        k.Napautettu(x, y);
    });
    // A bonus below -1 (only an edited score file brings one) can run the time out in the tap
    // itself: the game is lost then, and the board the tap left ends nothing more.
    if (!lautaPelissa_)
        return;
    const lauta::Tilanne tilanne = lauta::Laske(ruudut_);
    if (tilanne != lauta::Tilanne::Kesken)
        LautaLoppui(tilanne);
}

void Pelikulku::Vapauta() {
    hiiriAlhaalla_ = false;
}

// A tap has cleared the board or left no legal tap. A single game ends before its message; a
// cleared series board is followed by the next one after it, and a stuck series ends before
// it and ranks its score after it.
void Pelikulku::LautaLoppui(lauta::Tilanne tilanne) {
    const Loppu loppu =
        tilanne == lauta::Tilanne::Tyhjennetty ? Loppu::Tyhjennetty : Loppu::Jumissa;
    const auto kerro = [loppu](Kuuntelija& k) { k.LautaLoppui(loppu); };
    if (tila_ != Pelitila::Sarja) {
        PeliLoppui();
        Kerro(kerro);
    } else if (loppu == Loppu::Tyhjennetty) {
        lautaPelissa_ = false;
        Kerro(kerro);
        SeuraavaKentta();
    } else {
        SarjaLoppui();
        ennatysOdottaa_ = true;
        Kerro(kerro);
        TarkistaOdottavaEnnatys();
    }
}

// ---- The countdown

// The countdown stops before the message, so that no tick comes while it is open; the game
// ends when the message has been read.
void Pelikulku::Naks() {
    if (!aikaKay_)
        return;
    if (aikaJaljella_ > 0) {
        --aikaJaljella_;
        Kerro([](Kuuntelija& k) { k.AikaMuuttui(Ajanmuutos::Kului); });
        return;
    }
    aikaKay_ = false;
    Kerro([](Kuuntelija& k) {
        k.TilaMuuttui();
        k.LautaLoppui(Loppu::AikaLoppui);
    });
    PeliLoppui();
}

// ---- The top ten

void Pelikulku::TarkistaEnnatys() {
    const int sija = ennatys::Sija(parhaatPisteet_, pisteet_);
    if (sija == ennatys::EiSijaa)
        return;
    sija_ = sija;
    // The name window does not stop play, so a game may start before the name is given: the
    // ranked score waits apart. A newer result replaces one that is still waiting.
    ennatysPisteet_ = pisteet_;
    Kerro([](Kuuntelija& k) { k.SijaAnsaittu(); });
}

void Pelikulku::TarkistaOdottavaEnnatys() {
    if (!ennatysOdottaa_)
        return;
    ennatysOdottaa_ = false;
    TarkistaEnnatys();
}

bool Pelikulku::KirjaaEnnatys(std::string_view nimi) {
    score::ScoreTable taulukko = Taulukko();
    const int sija = ennatys::Sija(taulukko.scores, ennatysPisteet_);
    // A game started while the name was being typed keeps its score.
    if (!lautaPelissa_ && tila_ != Pelitila::Sarja)
        pisteet_ = 0;
    if (sija == ennatys::EiSijaa)
        return false;
    sija_ = sija;
    ennatys::Lisaa(taulukko, sija, nimi, ennatysPisteet_);
    AsetaTaulukko(taulukko);
    tallentamattomatRivit_.push_back({taulukko.names[sija], taulukko.scores[sija]});
    return true;
}

// ---- The settings

void Pelikulku::AsetaAsetukset(const score::GameSettings& asetukset) {
    asetukset_ = asetukset;
    Kerro([](Kuuntelija& k) { k.TilaMuuttui(); });
}

void Pelikulku::AsetuksetAvattu() {
    peliNappiKaytossa_ = false;
    Kerro([](Kuuntelija& k) { k.TilaMuuttui(); });
}

void Pelikulku::AsetuksetSuljettu() {
    if (tila_ != Pelitila::Sarja)
        peliNappiKaytossa_ = true;
    Kerro([](Kuuntelija& k) { k.TilaMuuttui(); });
}

} // namespace pelikulku
