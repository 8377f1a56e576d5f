// SPDX-License-Identifier: MIT
// The flow of play, free of any window: a series of growing boards or a single game with its
// countdown, the score, how a board ends, the ranking of a series' score and the top ten with
// the rows not yet saved, and the four settings of a single game. The main window owns one,
// turns clicks, keys and the timer's ticks into its calls and shows what it is told.
#pragma once

#include "core/Lauta.h"
#include "core/ScoreCodec.h"
#include "core/Yhdistys.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pelikulku {

// A series: its first board is made of kSarjanAlkutaso reverse taps, and each next one of
// kSarjanLisays more.
inline constexpr std::int32_t kSarjanAlkutaso = 15;
inline constexpr std::int32_t kSarjanLisays = 15;

enum class Pelitila { EiPelia, Sarja, Yksittainen };

// How a board ended under a tap or a tick.
enum class Loppu { Tyhjennetty, Jumissa, AikaLoppui };

// What moved the countdown: a single game began with its limit, a second passed (or a tap
// added its bonus), or a series began, which has no countdown and shows none.
enum class Ajanmuutos { Alkoi, Kului, Nollattu };

// Told what happened, in the order it happened. A listener may block in a call (the main
// window shows a modal message in LautaLoppui); the flow goes on when the call returns.
class Kuuntelija {
public:
    virtual ~Kuuntelija() = default;
    // The state of play, whether the countdown runs, whether a single game may start, or the
    // settings changed.
    virtual void TilaMuuttui() {}
    virtual void PisteetMuuttuivat() {}
    virtual void AikaMuuttui(Ajanmuutos) {}
    // Every tile is new: a new board.
    virtual void LautaUusittiin() {}
    // A tap lowered these tiles, (x, y) each.
    virtual void RuudutMuuttuivat(const lauta::Siirrot&) {}
    virtual void Napautettu(int /*x*/, int /*y*/) {}
    virtual void LaitonSiirto(int /*x*/, int /*y*/) {}
    // A series' board came, after its LautaUusittiin.
    virtual void KenttaAlkoi() {}
    // A single game began, after its board and countdown.
    virtual void PeliAlkoi() {}
    // A board ended; the flow goes on (next board, ranking) when this returns.
    virtual void LautaLoppui(Loppu) {}
    // The player stopped a series or a single game.
    virtual void Keskeytetty(Pelitila) {}
    // A series' score ranked at Sija(): it waits for its name (EnnatysPisteet()).
    virtual void SijaAnsaittu() {}
    // These rows of the top ten (0 the best) read otherwise now.
    virtual void TaulukkoMuuttui(const std::vector<int>&) {}
};

class Pelikulku {
public:
    void Kuuntele(Kuuntelija* kuuntelija) { kuuntelija_ = kuuntelija; }

    // The state at start-up: no game, the series' steps, the given settings, ten empty names.
    void Alusta(const score::GameSettings& asetukset);
    // The table and the settings read from the score file (or its defaults); nothing unsaved.
    void Ladattu(const score::ScoreTable& taulukko, const score::GameSettings& asetukset);

    // ---- Play: the buttons, the board and the timer

    // Starts a series, or ends the one running and ranks its score.
    void SarjaNappi();
    // Starts a single game, or ends the one running. Nothing while !PeliNappiKaytossa().
    void PeliNappi();
    // A press on the tile (x, y): a legal tap when a board is in play and no press is held.
    void Napauta(int x, int y);
    // The press is let go: the next press may tap.
    void Vapauta();
    // A second of the countdown; at 0 the game is lost. Nothing while no countdown runs.
    void Naks();

    // ---- The top ten

    // Ranks the score; a place earned waits for its name (SijaAnsaittu).
    void TarkistaEnnatys();
    // A series that ended stuck ranks its score once its message is read; if the program must
    // end before that (a signal while the message is open), this ranks it at once, and the
    // message's end then ranks nothing.
    void TarkistaOdottavaEnnatys();
    // The name for the waiting score (Windows-1252 bytes). The table may have changed since
    // the ranking (a save merged in another game's rows), so it is ranked again; false when it
    // no longer ranks. The row waits to be saved. The score goes back to 0 unless a game
    // started meanwhile is counting it.
    bool KirjaaEnnatys(std::string_view nimi);

    // ---- The settings

    void AsetaAsetukset(const score::GameSettings& asetukset);
    // While the settings window is open no single game starts; a series may, and its end gives
    // the single game back as any end of a game does.
    void AsetuksetAvattu();
    void AsetuksetSuljettu();
    // The settings differ from those last saved.
    bool AsetuksetMuuttuneet() const { return asetukset_ != tallennetutAsetukset_; }

    // ---- The score file

    // The table and settings as this game holds them, and what it has changed since its last
    // save: what a save merges into the file.
    yhdistys::Tulokset Tulokset() const;
    yhdistys::Muutokset Muutokset() const;
    // The file holds this game's changes now (merged with another game's): the game holds
    // what the file holds.
    void Tallennettu(const yhdistys::Tulokset& tiedostossa);
    // The table as read from the file just now, with this game's unsaved rows in it.
    void TaulukkoLevylta(const score::ScoreTable& taulukko);
    // The program ends: the name buffers go.
    void VapautaNimet();

    // ---- The state

    const lauta::Ruudukko& Ruudut() const { return ruudut_; }
    Pelitila Tila() const { return tila_; }
    std::int32_t PeliKaynnissa() const { return lautaPelissa_ ? 1 : 0; }
    std::int32_t SarjaKaynnissa() const { return tila_ == Pelitila::Sarja ? 1 : 0; }
    std::int32_t SarjanTaso() const { return sarjanTaso_; }
    std::int32_t SarjanAlkutaso() const { return sarjanAlkutaso_; }
    std::int32_t SarjanLisays() const { return sarjanLisays_; }
    // The board of the series, from 1.
    std::int64_t Kentta() const;
    std::int32_t Pisteet() const { return pisteet_; }
    std::int32_t HiiriAlhaalla() const { return hiiriAlhaalla_ ? 1 : 0; }
    std::int32_t AikaJaljella() const { return aikaJaljella_; }
    bool AikaKay() const { return aikaKay_; }
    // The countdown applies: its limit is on and no series runs.
    bool AikarajaKaytossa() const;
    // The single game's button works: it starts a game (no game, no settings window open) or
    // stops the one running.
    bool PeliNappiKaytossa() const { return peliNappiKaytossa_; }
    bool SiirtoLaillinen(int x, int y) const;

    const score::GameSettings& Asetukset() const { return asetukset_; }
    const score::GameSettings& TallennetutAsetukset() const { return tallennetutAsetukset_; }
    const std::array<std::unique_ptr<score::NameBuffer>, score::kRows>& ParhaatNimet() const {
        return parhaatNimet_;
    }
    const std::array<std::int32_t, score::kRows>& ParhaatPisteet() const { return parhaatPisteet_; }
    score::ScoreTable Taulukko() const;
    // The place (0 the best) and the score waiting in the name window.
    std::int32_t Sija() const { return sija_; }
    std::int32_t EnnatysPisteet() const { return ennatysPisteet_; }
    const std::vector<yhdistys::Rivi>& TallentamattomatRivit() const {
        return tallentamattomatRivit_;
    }

private:
    // Tests and benchmarks set a state without playing up to it.
    friend struct TestAccess;

    void SeuraavaKentta();
    void ArvoLauta(std::int32_t n);
    void LautaLoppui(lauta::Tilanne tilanne);
    void SarjaLoppui();
    void PeliLoppui();
    void AsetaTila(Pelitila tila);
    void AsetaTaulukko(const score::ScoreTable& taulukko);
    void AsetaPisteetJaKerro(std::int32_t pisteet);
    template <class Tapahtuma> void Kerro(Tapahtuma&& tapahtuma);

    Kuuntelija* kuuntelija_ = nullptr;
    lauta::Ruudukko ruudut_{};
    Pelitila tila_ = Pelitila::EiPelia;
    bool lautaPelissa_ = false;
    bool aikaKay_ = false;
    bool peliNappiKaytossa_ = true;
    bool hiiriAlhaalla_ = false;
    std::int32_t sarjanTaso_ = 0;
    std::int32_t sarjanAlkutaso_ = 0;
    std::int32_t sarjanLisays_ = 0;
    std::int32_t pisteet_ = 0;
    std::int32_t aikaJaljella_ = 0;
    score::GameSettings asetukset_{};
    score::GameSettings tallennetutAsetukset_{};
    std::array<std::unique_ptr<score::NameBuffer>, score::kRows> parhaatNimet_;
    std::array<std::int32_t, score::kRows> parhaatPisteet_{};
    std::int32_t sija_ = 0;
    // Kept apart from the score, which a game started meanwhile counts up again.
    std::int32_t ennatysPisteet_ = 0;
    bool ennatysOdottaa_ = false;
    std::vector<yhdistys::Rivi> tallentamattomatRivit_;
};

} // namespace pelikulku
