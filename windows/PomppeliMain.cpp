#include "windows/PomppeliMain.h"

#include "core/Arpa.h"
#include "core/Ennatys.h"
#include "core/ScoreFile.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "windows/frmScores.h"
#include "windows/Pictures.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Tyyli.h"

#include <algorithm>
#include <limits>

TFormRef<TfrmPomppeli> frmPomppeli;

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
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        a + b, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// ---- The layout, the version box and "Ulos"

void TfrmPomppeli::BuildLayout() {
    SetDesignBounds(187, 119, 581, 480);
    SetDesign(QStringLiteral("Hehkuvainen HurjaPomppeli -peli"), clWindowColour,
              DesignFont(kSans, 16));

    Shape1 = new TShape(this, {8, 72, 377, 377}, clPanelColour);
    Bevel1 = new TBevel(this, {8, 72, 377, 377});
    imLauta = new TImage(this, {16, 80}, EmptyBoardPicture());
    Image2 = new TImage(this, {528, 416}, LoadPicture(QStringLiteral("icon")));
    Shape2 = new TShape(this, {8, 4, 377, 61}, clPanelColour);
    Bevel2 = new TBevel(this, {8, 4, 377, 61});

    const QFont labelFont = DesignFont(kSerif, 37);
    lblOtsake1 =
        new TLabel(this, {16, 16, 114, 42}, QStringLiteral("Pisteitä:"), labelFont, clPanelColour);
    lblScore = new TLabel(this, {136, 16, 73, 42}, QStringLiteral("0"), labelFont, clPanelColour);
    lblOtsake2 =
        new TLabel(this, {208, 16, 93, 42}, QStringLiteral("Aikaa:"), labelFont, clPanelColour);
    lblAika = new TLabel(this, {304, 16, 73, 42}, QStringLiteral("0"), labelFont, clPanelColour);
    // The headings never change; sized to their text in the font found here, none is cut off.
    lblOtsake1->AutoSize();
    lblOtsake2->AutoSize();

    btnUusiPeli = new TButton(this, {400, 8, 161, 41}, QStringLiteral("Uusi pelisarja"));
    btnCustomPeli = new TButton(this, {400, 64, 161, 41}, QStringLiteral("Yksittäinen peli"));
    btnUlos = new TButton(this, {400, 288, 161, 41}, QStringLiteral("Ulos"));
    btnHelp = new TButton(this, {400, 232, 161, 41}, QStringLiteral("Apua"));
    btnHighscore = new TButton(this, {400, 176, 161, 41}, QStringLiteral("Parhaat pelisarjat"));
    btnAsetus = new TButton(this, {400, 120, 161, 41}, QStringLiteral("Asetukset"));
    SetTabOrder({btnUusiPeli, btnCustomPeli, btnUlos, btnHelp, btnHighscore, btnAsetus});

    ilKivet = new TImageList(this, TilePictures);
    tmrAika = new TTimer(this, 1000);

    OnCreate = [this](TObject* s) { LuukutJo(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { Tallenna(s, a); };
    imLauta->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState k, int x, int y) {
        NapautaLautaa(s, b, k, x, y);
    };
    imLauta->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState k, int x, int y) {
        Vapauta(s, b, k, x, y);
    };
    Image2->OnClick = [this](TObject* s) { About(s); };
    btnUusiPeli->OnClick = [this](TObject* s) { btnUusiPeliClick(s); };
    btnCustomPeli->OnClick = [this](TObject* s) { btnCustomPeliClick(s); };
    btnAsetus->OnClick = [this](TObject* s) { btnAsetusClick(s); };
    btnHighscore->OnClick = [this](TObject* s) { btnHighscoreClick(s); };
    btnHelp->OnClick = [this](TObject* s) { btnHelpClick(s); };
    btnUlos->OnClick = [this](TObject* s) { btnUlosClick(s); };
    tmrAika->OnTimer = [this](TObject* s) { naks(s); };
}

void TfrmPomppeli::About(TObject*) {
    ShowMessage(QStringLiteral("Hehkuvainen HurjaPomppeli -peli 1.0\n"
                               "Tehty Qt:lla, pelaajien iloksi."));
}

void TfrmPomppeli::btnUlosClick(TObject*) {
    frmPomppeli->Close();
}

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
    for (auto& nimi : ParhaatNimet)
        nimi = std::make_unique<score::NameBuffer>();
    LataaTulokset();
    if (AikarajaPaalla == 0) {
        lblOtsake2->SetFontColor(ColorFromValue(clGray));
        lblAika->SetFontColor(ColorFromValue(clGray));
    }
}

void TfrmPomppeli::LataaTulokset() {
    score::ScoreTable taulukko;
    score::GameSettings asetukset = Asetukset();
    if (const auto tavut = score::ReadWholeFile(score::kFileName))
        score::ParseScoreFile(*tavut, taulukko, asetukset);
    else
        score::ApplyDefaults(taulukko, asetukset, Arvo);
    AsetaTaulukko(taulukko);
    AsetaAsetukset(asetukset);
}

void TfrmPomppeli::Tallenna(TObject*, TCloseAction&) {
    const std::string tavut = score::WriteScoreFile(Taulukko(), Asetukset());
    if (!score::SaveFileAtomically(score::kFileName, tavut))
        ShowMessage(kEiTallennu);
    for (auto& nimi : ParhaatNimet)
        nimi.reset();
}

score::ScoreTable TfrmPomppeli::Taulukko() const {
    score::ScoreTable taulukko;
    for (int rivi = 0; rivi < score::kRows; ++rivi) {
        taulukko.names[rivi] = *ParhaatNimet[rivi];
        taulukko.scores[rivi] = ParhaatPisteet[rivi];
    }
    return taulukko;
}

void TfrmPomppeli::AsetaTaulukko(const score::ScoreTable& taulukko) {
    for (int rivi = 0; rivi < score::kRows; ++rivi) {
        *ParhaatNimet[rivi] = taulukko.names[rivi];
        ParhaatPisteet[rivi] = taulukko.scores[rivi];
    }
}

score::GameSettings TfrmPomppeli::Asetukset() const {
    return {AikarajaPaalla, Aikaraja, AikarajanBonus, Taso};
}

void TfrmPomppeli::AsetaAsetukset(const score::GameSettings& asetukset) {
    AikarajaPaalla = asetukset.AikarajaPaalla;
    Aikaraja = asetukset.Aikaraja;
    AikarajanBonus = asetukset.AikarajanBonus;
    Taso = asetukset.Taso;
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
    if (X < 0 || X >= lauta::LaudanKoko || Y < 0 || Y >= lauta::LaudanKoko)
        return;
    const int x = X / lauta::RuudunKoko;
    const int y = Y / lauta::RuudunKoko;
    if (!SiirtoLaillinen(x, y))
        return;
    lauta::Napauta(Ruudut, x, y, *this);
    Pisteet = Summa(Pisteet, 1);
    if (tmrAika->Enabled()) {
        AikaJaljella = Summa(AikaJaljella, std::int64_t{AikarajanBonus} + 1);
        naks(frmPomppeli);
    }
    lblScore->SetCaption(QString::number(Pisteet));
    HiiriAlhaalla = 1;
    imLauta->Refresh();

    switch (lauta::Laske(Ruudut)) {
    case lauta::Tilanne::Kesken:
        break;
    case lauta::Tilanne::Tyhjennetty:
        if (SarjaKaynnissa == 1) {
            PeliKaynnissa = 0;
            ShowMessage(kOnnistuit);
            SeuraavaKentta();
        } else {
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

// ---- The other windows

void TfrmPomppeli::btnHighscoreClick(TObject*) {
    frmHighscore->Show();
}

void TfrmPomppeli::btnAsetusClick(TObject*) {
    btnCustomPeli->setEnabled(false);
    frmAsetus->Show();
}

void TfrmPomppeli::TarkistaEnnatys() {
    const int sija = ennatys::Sija(ParhaatPisteet, Pisteet);
    if (sija == ennatys::EiSijaa)
        return;
    Sija = sija;
    // The name window is not modal, so a game may start before OK: the ranked score waits
    // apart from Pisteet. A newer result replaces one that is still waiting.
    EnnatysPisteet = Pisteet;
    if (frmNewscore->isVisible())
        frmNewscore->NaytaTulos();
    frmNewscore->Show();
}
