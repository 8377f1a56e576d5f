// SPDX-License-Identifier: MIT
#pragma once

#include "core/Pelikulku.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Image.h"

#include <cstdint>
#include <QCoreApplication>

// The countdown is told to a screen reader at each multiple of kAjanIlmoitusvali seconds and
// at each of its last kAjanIlmoitusLopussa seconds: a screen reader that spoke every second
// would talk over everything else the player needs to hear.
inline constexpr std::int32_t kAjanIlmoitusvali = 10;
inline constexpr std::int32_t kAjanIlmoitusLopussa = 10;

// The countdown is drawn no smaller than this, in pixels, to make room for a long score; the
// longest time left that an edited score file can bring, beside the largest score that the
// file keeps, still fits in this size.
inline constexpr int kPieninAika = 12;

// The main window: the board, the score and the countdown, the six buttons. It owns the flow of
// play (Kulku), and with it every piece of game state of the program: its handlers turn clicks,
// keys and the timer's ticks into the flow's calls, and it shows what the flow tells.
class TfrmPomppeli : public TForm, private pelikulku::Kuuntelija {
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

    // The flow of play and all its state.
    pelikulku::Pelikulku Kulku;

    // Another game may save into the same file meanwhile, so a save merges only this game's
    // own changes into the file: the rows entered and the settings changed since its last
    // save. Then this game holds the merged table and settings. The failure message tells
    // of a save that failed; its changes wait for the next save, except those that the file
    // holds all the same (a flush that failed after the write): they are not entered again.
    bool TallennaTulokset();
    // The same save without the failure message.
    bool YritaTallentaa();
    // The table as the file holds it now, with the rows that this game has not saved yet:
    // what the list shows. The settings and the file stay as they are.
    void LueTaulukko();
    // Set when the close handler begins: the program is on its way out.
    bool Sulkeutuu = false;

    // The score, and the time left, in their labels; the countdown makes room for both.
    void NaytaPisteet();
    void NaytaAika(std::int32_t sekunteja);

    // Keyboard play: a cursor over the board, moved by the arrow keys; Space and Enter tap
    // its cell as a mouse press on the cell's centre and its release would.
    void LautaNappain(TObject* Sender, int& Key, TShiftState Shift, bool Toisto);
    void KohdistinEsiin(TObject* Sender);
    void KohdistinPois(TObject* Sender);
    int KohdistinX = 0;
    int KohdistinY = 0;

private:
    void SidoNappaimet();
    void NaytaKohdistin(bool nakyy);
    void NapautaKohdistinta();
    void KerroKohdistin();
    void LautaPainettu(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void LataaTulokset();
    void PiirraLauta();

    void AsetteleAika();
    int AikaOtsakkeenPaikka = 0; // where the design puts the countdown's heading
    int AikaLuvunVali = 0;       // the gap the design leaves between it and its value

    // What the flow tells.
    void TilaMuuttui() override;
    void PisteetMuuttuivat() override;
    void AikaMuuttui(pelikulku::Ajanmuutos muutos) override;
    void LautaUusittiin() override;
    void RuudutMuuttuivat(const lauta::Siirrot& ruudut) override;
    void Napautettu(int x, int y) override;
    void LaitonSiirto(int x, int y) override;
    void KenttaAlkoi() override;
    void PeliAlkoi() override;
    void LautaLoppui(pelikulku::Loppu loppu) override;
    void Keskeytetty(pelikulku::Pelitila tila) override;
    void SijaAnsaittu() override;
    void TaulukkoMuuttui(const std::vector<int>& rivit) override;
};

extern TFormRef<TfrmPomppeli> frmPomppeli;
