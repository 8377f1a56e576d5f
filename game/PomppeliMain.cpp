/*
 * Runs the game window from loading the scores to saving them on closing, with two ways to play
 * between: a series of boards that grow by a fixed step, and a single game that may run against a
 * clock. PeliKaynnissa says whether taps count and SarjaKaynnissa which way is being played; each
 * start button is disabled while the other way runs. A legal tap changes the board, the score and
 * the clock, and then the state of the board decides whether play goes on, a new board follows or
 * the game ends.
 */
#include "game/PomppeliMain.h"

#include "game/Arpa.h"
#include "scores/ScoreFile.h"
#include "ui/platform/Colors.h"
#include "ui/platform/Dialogs.h"

#include <algorithm>
#include <limits>

TfrmPomppeli* frmPomppeli = nullptr;

namespace {

const QString kUusiPelisarja = QStringLiteral("Uusi pelisarja");
const QString kKeskeytaSarja = QStringLiteral("Keskeytä sarja");
const QString kYksittainenPeli = QStringLiteral("Yksittäinen peli");
const QString kKeskeytaPeli = QStringLiteral("Keskeytä peli");
const QString kOnnistuit = QStringLiteral("Onnistuit.");
const QString kEiSiirtoja = QStringLiteral("Ei laillisia siirtoja jäljellä.");
const QString kAikaLoppui = QStringLiteral("Hävisit, koska aika loppui.");
const QString kEiTallennu =
    QStringLiteral("Mikähän lienee syynä, mutta Pomppeli.SCR ei tallennu...");

// A sum that stays within 32 bits: values read from an edited score file can be anything.
std::int32_t Summa(std::int64_t a, std::int64_t b) {
    // The addition is done in 64 bits, so 2147483647 + 1 is still exact when the clamp brings it
    // back to 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        a + b, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// ---- Creation and the score file

void TfrmPomppeli::LuukutJo(TObject*) {
    AlustaArpa();
    HiiriAlhaalla = 0;
    PeliKaynnissa = 0;
    SarjaKaynnissa = 0;
    SarjanAlkutaso = 15;
    SarjanLisays = 15;
    Aikaraja = 240;
    AikarajaPaalla = 0;
    // The name buffers must exist before LataaTulokset, which writes through these pointers.
    for (auto& nimi : ParhaatNimet)
        nimi = std::make_unique<score::NameBuffer>();
    LataaTulokset();
    // Checked after the load, which may have changed AikarajaPaalla.
    if (AikarajaPaalla == 0) {
        lblOtsake2->SetFontColor(ColorFromValue(clGray));
        lblAika->SetFontColor(ColorFromValue(clGray));
    }
}

void TfrmPomppeli::LataaTulokset() {
    score::ScoreTable taulukko;
    // The form's current settings go in as the starting values for the parser, so the defaults in
    // LuukutJo have to be set before this call.
    score::GameSettings asetukset{AikarajaPaalla, Aikaraja, AikarajanBonus, Taso};
    if (const auto tavut = score::ReadWholeFile(score::kFileName))
        score::ParseScoreFile(*tavut, taulukko, asetukset);
    else
        score::ApplyDefaults(taulukko, asetukset, Arvo);
    for (int rivi = 0; rivi < score::kRows; ++rivi) {
        *ParhaatNimet[rivi] = taulukko.names[rivi];
        ParhaatPisteet[rivi] = taulukko.scores[rivi];
    }
    AikarajaPaalla = asetukset.AikarajaPaalla;
    Aikaraja = asetukset.Aikaraja;
    AikarajanBonus = asetukset.AikarajanBonus;
    Taso = asetukset.Taso;
}

void TfrmPomppeli::Tallenna(TObject*, TCloseAction&) {
    score::ScoreTable taulukko;
    for (int rivi = 0; rivi < score::kRows; ++rivi) {
        taulukko.names[rivi] = *ParhaatNimet[rivi];
        taulukko.scores[rivi] = ParhaatPisteet[rivi];
    }
    const score::GameSettings asetukset{AikarajaPaalla, Aikaraja, AikarajanBonus, Taso};
    if (!score::SaveFileAtomically(score::kFileName, score::WriteScoreFile(taulukko, asetukset)))
        ShowMessage(kEiTallennu);
    // The buffers are released whether or not the save succeeded; ParhaatNimet must not be
    // dereferenced after this.
    for (auto& nimi : ParhaatNimet)
        nimi.reset();
}

// ---- The board

void TfrmPomppeli::ArvoLauta(int n) {
    lauta::ArvoLauta(Ruudut, n, *this);
}

int TfrmPomppeli::NaapuriTaynna(int x, int y) const {
    return lauta::NaapuriTaynna(Ruudut, x, y);
}

int TfrmPomppeli::SiirtoLaillinen(int x, int y) const {
    return lauta::SiirtoLaillinen(Ruudut, x, y);
}

void TfrmPomppeli::PiirraRuutu(int arvo, int px, int py) {
    // The value of a square is used directly as the picture's index in ilKivet, so the order of
    // the pictures must follow the values.
    ilKivet->Draw(imLauta->Canvas(), px, py, arvo);
}

void TfrmPomppeli::PaivitaLauta() {
    imLauta->Refresh();
}

// ---- A series

void TfrmPomppeli::btnUusiPeliClick(TObject*) {
    if (SarjaKaynnissa == 1) {
        SarjaKaynnissa = 0;
        btnUusiPeli->setText(kUusiPelisarja);
        btnCustomPeli->setEnabled(true);
        PeliKaynnissa = 0;
        TarkistaEnnatys();
        return;
    }
    SarjaKaynnissa = 1;
    Pisteet = 0;
    btnUusiPeli->setText(kKeskeytaSarja);
    btnCustomPeli->setEnabled(false);
    // Starts one step short because SeuraavaKentta adds the step before it draws the board: 15 -
    // 15 = 0 here, then 15 for the first board and 30 for the second.
    SarjanTaso = SarjanAlkutaso - SarjanLisays;
    SeuraavaKentta();
}

void TfrmPomppeli::SeuraavaKentta() {
    SarjanTaso = Summa(SarjanTaso, SarjanLisays);
    ArvoLauta(SarjanTaso);
    PeliKaynnissa = 1;
}

// ---- A single game

void TfrmPomppeli::btnCustomPeliClick(TObject*) {
    // This button is disabled during a series, so a running game here is a single one. Breaking it
    // off does not check for a record.
    if (PeliKaynnissa == 1) {
        btnCustomPeli->setText(kYksittainenPeli);
        btnUusiPeli->setEnabled(true);
        btnAsetus->setEnabled(true);
        tmrAika->SetEnabled(false);
        PeliKaynnissa = 0;
        return;
    }
    Pisteet = 0;
    btnCustomPeli->setText(kKeskeytaPeli);
    btnUusiPeli->setEnabled(false);
    btnAsetus->setEnabled(false);
    ArvoLauta(Taso);
    PeliKaynnissa = 1;
    if (AikarajaPaalla != 0) {
        tmrAika->SetEnabled(true);
        AikaJaljella = Aikaraja;
        lblAika->SetCaption(QString::number(Aikaraja));
    }
}

// Ends a single game and gives the buttons back; the caller shows the message.
void TfrmPomppeli::PeliLoppui() {
    PeliKaynnissa = 0;
    btnUusiPeli->setEnabled(true);
    btnAsetus->setEnabled(true);
    btnCustomPeli->setText(kYksittainenPeli);
    tmrAika->SetEnabled(false);
}

// ---- Taps

void TfrmPomppeli::NapautaLautaa(TObject*, TMouseButton, TShiftState, int X, int Y) {
    if (PeliKaynnissa == 0 || HiiriAlhaalla == 1)
        return;
    // Tested in pixels, before the division: integer division rounds toward zero, so a small
    // negative X would otherwise pass as column 0.
    if (X < 0 || X >= lauta::LaudanKoko || Y < 0 || Y >= lauta::LaudanKoko)
        return;
    const int x = X / lauta::RuudunKoko;
    const int y = Y / lauta::RuudunKoko;
    if (!SiirtoLaillinen(x, y))
        return;
    lauta::Napauta(Ruudut, x, y, *this);
    Pisteet = Summa(Pisteet, 1);
    if (tmrAika->Enabled()) {
        // The extra 1 makes up for the one that naks takes off as it refreshes the caption: 100
        // left with a bonus of 5 becomes 106, then 105. The bonus is widened first so that adding
        // 1 cannot overflow.
        AikaJaljella = Summa(AikaJaljella, std::int64_t{AikarajanBonus} + 1);
        naks(frmPomppeli);
    }
    lblScore->SetCaption(QString::number(Pisteet));
    // Set only after a legal move, so one press makes at most one move; Vapauta clears it when the
    // button is released.
    HiiriAlhaalla = 1;
    imLauta->Refresh();

    switch (lauta::Laske(Ruudut)) {
    case lauta::Tilanne::Kesken:
        break;
    case lauta::Tilanne::Tyhjennetty:
        if (SarjaKaynnissa == 1) {
            // Taps are ignored while the message is up; SeuraavaKentta turns them on again with
            // the new board.
            PeliKaynnissa = 0;
            ShowMessage(kOnnistuit);
            SeuraavaKentta();
        } else {
            // Comes before the message so that the clock is stopped while the box is open.
            PeliLoppui();
            ShowMessage(kOnnistuit);
        }
        break;
    case lauta::Tilanne::Jumissa:
        if (SarjaKaynnissa == 1) {
            PeliKaynnissa = 0;
            SarjaKaynnissa = 0;
            btnUusiPeli->setText(kUusiPelisarja);
            btnCustomPeli->setEnabled(true);
            ShowMessage(kEiSiirtoja);
            TarkistaEnnatys();
        } else {
            PeliLoppui();
            ShowMessage(kEiSiirtoja);
        }
        break;
    }
}

void TfrmPomppeli::Vapauta(TObject*, TMouseButton, TShiftState, int, int) {
    HiiriAlhaalla = 0;
}

// ---- The countdown

void TfrmPomppeli::naks(TObject*) {
    // Called by taps as well as by the timer. Reaching 0 does not yet end the game: with 1 left,
    // one call shows 0 and the next one ends it.
    if (AikaJaljella > 0) {
        --AikaJaljella;
        lblAika->SetCaption(QString::number(AikaJaljella));
        return;
    }
    tmrAika->SetEnabled(false);
    ShowMessage(kAikaLoppui);
    PeliKaynnissa = 0;
    btnUusiPeli->setEnabled(true);
    btnAsetus->setEnabled(true);
    btnCustomPeli->setText(kYksittainenPeli);
}
