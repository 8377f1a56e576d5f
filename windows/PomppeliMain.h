// SPDX-License-Identifier: MIT
#pragma once

#include "core/Lauta.h"
#include "core/ScoreCodec.h"
#include "core/Yhdistys.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <QCoreApplication>
#include <vector>

// A series: its first board is made of kSarjanAlkutaso reverse taps, and each next one of
// kSarjanLisays more.
inline constexpr std::int32_t kSarjanAlkutaso = 15;
inline constexpr std::int32_t kSarjanLisays = 15;

// The countdown is told to a screen reader at each multiple of kAjanIlmoitusvali seconds and
// at each of its last kAjanIlmoitusLopussa seconds: a screen reader that spoke every second
// would talk over everything else the player needs to hear.
inline constexpr std::int32_t kAjanIlmoitusvali = 10;
inline constexpr std::int32_t kAjanIlmoitusLopussa = 10;

// The countdown is drawn no smaller than this, in pixels, to make room for a long score; the
// longest time left that an edited score file can bring, beside the largest score that the
// file keeps, still fits in this size.
inline constexpr int kPieninAika = 12;

// The main window: the board, the score and the countdown, the six buttons, and every piece
// of game state of the program. Its four settings of a single game, `AikarajaPaalla`,
// `Aikaraja`, `AikarajanBonus` and `Taso`, are the fields of score::GameSettings, which it
// holds as its own: the table of core/Asetukset.h reaches each of them.
class TfrmPomppeli : public TForm, public score::GameSettings, private lauta::Piirto {
    // The texts of the window, translated in its own context.
    Q_DECLARE_TR_FUNCTIONS(TfrmPomppeli)

public:
    void BuildLayout() override;

    // Components, in the order of the layout.
    TImageList* ilKivet = nullptr;
    TImage* imLauta = nullptr;
    TBevel* Bevel1 = nullptr;
    TShape* Shape1 = nullptr;
    TButton* btnUusiPeli = nullptr;
    TButton* btnCustomPeli = nullptr;
    TButton* btnUlos = nullptr;
    TButton* btnHelp = nullptr;
    TImage* Image2 = nullptr;
    TShape* Shape2 = nullptr;
    TBevel* Bevel2 = nullptr;
    TLabel* lblOtsake1 = nullptr;
    TLabel* lblScore = nullptr;
    TButton* btnHighscore = nullptr;
    TButton* btnAsetus = nullptr;
    TTimer* tmrAika = nullptr;
    TLabel* lblOtsake2 = nullptr;
    TLabel* lblAika = nullptr;

    // Event handlers.
    void btnUusiPeliClick(TObject* Sender);
    void btnCustomPeliClick(TObject* Sender);
    void LuukutJo(TObject* Sender);
    void btnUlosClick(TObject* Sender);
    void NapautaLautaa(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Vapauta(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void About(TObject* Sender);
    void Tallenna(TObject* Sender, TCloseAction& Action);
    void btnAsetusClick(TObject* Sender);
    void btnHighscoreClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    void naks(TObject* Sender);

    // Game state.
    lauta::Ruudukko Ruudut{};
    std::int32_t PeliKaynnissa = 0;
    std::int32_t SarjaKaynnissa = 0;
    std::int32_t SarjanTaso = 0;
    std::int32_t Pisteet = 0;
    std::array<std::unique_ptr<score::NameBuffer>, score::kRows> ParhaatNimet;
    std::array<std::int32_t, score::kRows> ParhaatPisteet{};
    std::int32_t SarjanAlkutaso = 0;
    std::int32_t SarjanLisays = 0;
    std::int32_t HiiriAlhaalla = 0;
    std::int32_t Sija = 0;
    // Taso: from score::GameSettings.
    std::int32_t AikaJaljella = 0;
    // Aikaraja, AikarajaPaalla, AikarajanBonus: from score::GameSettings.
    // The score that TarkistaEnnatys ranked at Sija, waiting in the name window for its name.
    // Kept apart from Pisteet, which a game started meanwhile counts up again.
    std::int32_t EnnatysPisteet = 0;

    void ArvoLauta(int n);
    int SiirtoLaillinen(int x, int y) const;
    void SeuraavaKentta();
    void TarkistaEnnatys();
    // A series that ended stuck ranks its score once its message box is closed; a signal that
    // comes while the box is open ranks it at once (TarkistaOdottavaEnnatys), and the close
    // of the box then ranks nothing.
    bool EnnatysOdottaa = false;
    void TarkistaOdottavaEnnatys();
    // The countdown's heading and number in black while the time limit is on, grey while off
    // and while a series runs, which has no countdown.
    void NaytaAikaraja(bool paalla);
    // The score, and the time left, in their labels; the countdown makes room for both.
    void NaytaPisteet();
    void NaytaAika(std::int32_t sekunteja);
    void AsetteleAika();
    int AikaOtsakkeenPaikka = 0; // where the design puts the countdown's heading
    int AikaLuvunVali = 0;       // the gap the design leaves between it and its value

    // The top ten and the settings as the score file carries them, and back.
    score::ScoreTable Taulukko() const;
    void AsetaTaulukko(const score::ScoreTable& taulukko);
    score::GameSettings Asetukset() const;
    void AsetaAsetukset(const score::GameSettings& asetukset);

    // Another game may save into the same file meanwhile, so a save merges only this game's
    // own changes into the file: the rows entered and the settings changed since its last
    // save. Then this game holds the merged table and settings. The failure message tells
    // of a save that failed; its changes wait for the next save, except those that the file
    // holds all the same (a flush that failed after the write): they are not entered again.
    bool TallennaTulokset();
    std::vector<yhdistys::Rivi> TallentamattomatRivit;
    score::GameSettings TallennetutAsetukset;
    // The same save without the failure message.
    bool YritaTallentaa();
    // The table as the file holds it now, with the rows that this game has not saved yet:
    // what the list shows. The settings and the file stay as they are.
    void LueTaulukko();
    // Set when the close handler begins: the program is on its way out.
    bool Sulkeutuu = false;

    // Keyboard play: a cursor over the board, moved by the arrow keys; Space and Enter tap
    // its cell as a mouse press on the cell's centre and its release would.
    void LautaNappain(TObject* Sender, int& Key, TShiftState Shift, bool Toisto);
    void KohdistinEsiin(TObject* Sender);
    void KohdistinPois(TObject* Sender);
    int KohdistinX = 0;
    int KohdistinY = 0;

private:
    void SidoNappaimet();
    void PiirraRuutu(int arvo, int px, int py) override;
    void NaytaKohdistin(bool nakyy);
    void NapautaKohdistinta();
    void KerroKohdistin();
    void KerroLauta();
    void LautaPainettu(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaivitaLauta() override;

    enum class Pelitila { EiPelia, Sarja, Yksittainen };
    void NaytaPelitila(Pelitila tila);

    void LataaTulokset();
    void SarjaLoppui();
    void PeliLoppui();
    void LautaLoppui(lauta::Tilanne tilanne);
};

extern TFormRef<TfrmPomppeli> frmPomppeli;
