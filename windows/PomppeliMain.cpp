// SPDX-License-Identifier: MIT
#include "windows/PomppeliMain.h"

#include "core/Arpa.h"
#include "core/Asetukset.h"
#include "core/Ennatys.h"
#include "core/ScoreFile.h"
#include "core/Summa.h"
#include "platform/Accessibility.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "windows/frmScores.h"
#include "windows/HurjaPomppeli.h"
#include "windows/Nappaimet.h"
#include "windows/Pictures.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Tulostiedosto.h"
#include "windows/Tyyli.h"
#include "windows/Versio.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

TFormRef<TfrmPomppeli> frmPomppeli;

namespace {

// Translated where they are shown (TfrmPomppeli::tr), in the language chosen at start-up.
const char* const kUusiPelisarja = QT_TRANSLATE_NOOP("TfrmPomppeli", "Uusi pelisarja");
const char* const kKeskeytaSarja = QT_TRANSLATE_NOOP("TfrmPomppeli", "Keskeytä sarja");
const char* const kYksittainenPeli = QT_TRANSLATE_NOOP("TfrmPomppeli", "Yksittäinen peli");
const char* const kKeskeytaPeli = QT_TRANSLATE_NOOP("TfrmPomppeli", "Keskeytä peli");
const char* const kOnnistuit = QT_TRANSLATE_NOOP("TfrmPomppeli", "Onnistuit.");
const char* const kEiSiirtoja =
    QT_TRANSLATE_NOOP("TfrmPomppeli", "Ei laillisia siirtoja jäljellä.");
const char* const kAikaLoppui = QT_TRANSLATE_NOOP("TfrmPomppeli", "Hävisit, koska aika loppui.");
const char* const kEiTallennu =
    QT_TRANSLATE_NOOP("TfrmPomppeli", "Mikähän lienee syynä, mutta Pomppeli.SCR ei tallennu...");

QString RuutuTekstina(int arvo) {
    return arvo == 0 ? TfrmPomppeli::tr("tyhjä") : QString::number(arvo);
}

// What a screen reader says of a cell of the board: where it is and its tile.
QString RuudunNimi(int rivi, int sarake) {
    return TfrmPomppeli::tr("Rivi %1, sarake %2: %3")
        .arg(rivi + 1)
        .arg(sarake + 1)
        .arg(RuutuTekstina(frmPomppeli->Ruudut[sarake][rivi]));
}

// And after the name, the tiles that a tap on the cell would lower: a tap is legal when none
// of them is empty, and a tap changes this text, so the player hears what it did.
QString RuudunNaapurit(int rivi, int sarake) {
    QStringList naapurit;
    lauta::NaapuritJarjestyksessa(sarake, rivi, [&naapurit, rivi, sarake](int x, int y) {
        const QString suunta = x < sarake   ? TfrmPomppeli::tr("vasemmalla %1")
                               : y < rivi   ? TfrmPomppeli::tr("ylhäällä %1")
                               : x > sarake ? TfrmPomppeli::tr("oikealla %1")
                                            : TfrmPomppeli::tr("alhaalla %1");
        naapurit << suunta.arg(RuutuTekstina(frmPomppeli->Ruudut[x][y]));
    });
    return TfrmPomppeli::tr("Naapurit: %1").arg(naapurit.join(QStringLiteral(", ")));
}

// The gap that the design leaves between "Pisteitä:" and the score.
constexpr int kValiNumeroon = 6;

// The cell under a position in pixels of the board picture; none off the board.
std::optional<QPoint> RuutuKohdassa(int X, int Y) {
    if (X < 0 || X >= lauta::LaudanKoko || Y < 0 || Y >= lauta::LaudanKoko)
        return std::nullopt;
    return QPoint(X / lauta::RuudunKoko, Y / lauta::RuudunKoko);
}

// Whether the countdown is told to a screen reader when it shows `sekunteja`.
bool AikaKerrotaan(std::int32_t sekunteja) {
    return sekunteja <= kAjanIlmoitusLopussa || sekunteja % kAjanIlmoitusvali == 0;
}

QKeySequence Pikanappain(std::string_view nimi) {
    return QKeySequence(QString::fromUtf8(nimi.data(), int(nimi.size())), QKeySequence::PortableText);
}

QKeySequence Pikanappain(nappaimet::Kohde kohde) {
    return Pikanappain(nappaimet::NappainKohteelle(kohde));
}

// What a screen reader is told of the key that ends what has just begun: the button's caption
// and the key.
QString LopetusNappain(const char* nappi, nappaimet::Kohde kohde) {
    return TfrmPomppeli::tr("%1: %2.").arg(TfrmPomppeli::tr(nappi), KeyText(Pikanappain(kohde)));
}

// What a screen reader says as a board comes: the series' first one also tells that a series
// began and how to end it, since the button that ends it is then out of the player's hearing.
QString KenttaAlkoi(const TfrmPomppeli& f) {
    const std::int64_t kentta =
        f.SarjanLisays > 0 ? (std::int64_t{f.SarjanTaso} - f.SarjanAlkutaso) / f.SarjanLisays + 1
                           : 1;
    const QString kerrottava =
        TfrmPomppeli::tr("Kenttä %1, pisteitä %2.").arg(kentta).arg(f.Pisteet);
    if (kentta > 1)
        return kerrottava;
    return TfrmPomppeli::tr("Pelisarja alkoi. %1 %2")
        .arg(kerrottava, LopetusNappain(kKeskeytaSarja, nappaimet::Kohde::Sarja));
}

QString PeliAlkoi(const TfrmPomppeli& f) {
    QString kerrottava = TfrmPomppeli::tr("Yksittäinen peli alkoi.");
    if (f.AikarajaPaalla != 0)
        kerrottava = TfrmPomppeli::tr("Yksittäinen peli alkoi. Aikaa %1 sekuntia.").arg(f.Aikaraja);
    return kerrottava + QLatin1Char(' ') + LopetusNappain(kKeskeytaPeli, nappaimet::Kohde::Peli);
}

// A tap is heard at once: the score (and the time left, which a tap adds to), then the tiles
// it lowered, as the tapped cell's neighbours now read.
QString NapautusKerrottuna(const TfrmPomppeli& f, int x, int y) {
    const QString kerrottava =
        f.tmrAika->Enabled()
            ? TfrmPomppeli::tr("Pisteitä %1, aikaa %2. %3.").arg(f.Pisteet).arg(f.AikaJaljella)
            : TfrmPomppeli::tr("Pisteitä %1. %2.").arg(f.Pisteet);
    return kerrottava.arg(RuudunNaapurit(y, x));
}

} // namespace

// ---- The layout, the version box and "Ulos"

void TfrmPomppeli::BuildLayout() {
    SetDesignBounds(187, 119, 581, 480);
    SetDesign(QString::fromUtf8(kOhjelmanNimi), clWindowColour, DesignFont(kSans, 16));

    Shape1 = new TShape(this, {8, 72, 377, 377}, clPanelColour);
    Bevel1 = new TBevel(this, {8, 72, 377, 377});
    imLauta = new TImage(this, {16, 80}, QSize(lauta::LaudanKoko, lauta::LaudanKoko),
                         LoadPicture(QStringLiteral("board-cell")));
    Image2 = new TImage(this, {528, 416}, LoadPicture(QStringLiteral("icon")));
    Shape2 = new TShape(this, {8, 4, 377, 61}, clPanelColour);
    Bevel2 = new TBevel(this, {8, 4, 377, 61});

    QFont labelFont = DesignFont(kSerif, 37);
    // Text this large is as sharp unhinted, and then the font system need not analyse the
    // whole face for its hinting before the first frame.
    labelFont.setHintingPreference(QFont::PreferNoHinting);
    lblOtsake1 = new TLabel(this, {16, 16, 114, 42}, tr("Pisteitä:"), labelFont, clPanelColour);
    lblScore = new TLabel(this, {136, 16, 73, 42}, QStringLiteral("0"), labelFont, clPanelColour);
    lblOtsake2 = new TLabel(this, {208, 16, 93, 42}, tr("Aikaa:"), labelFont, clPanelColour);
    lblAika = new TLabel(this, {304, 16, 73, 42}, QStringLiteral("0"), labelFont, clPanelColour);
    // The headings never change; sized to their text in the font found here, none is cut off.
    // A number moves right where its heading has grown into it, to the gap that the design
    // leaves after "Pisteitä:".
    for (auto [otsake, luku] : {std::pair{lblOtsake1, lblScore}, std::pair{lblOtsake2, lblAika}}) {
        otsake->AutoSize();
        luku->move(std::max(luku->x(), otsake->x() + otsake->width() + kValiNumeroon), luku->y());
    }
    AikaOtsakkeenPaikka = lblOtsake2->x();
    AikaLuvunVali = lblAika->x() - (lblOtsake2->x() + lblOtsake2->width());

    btnUusiPeli = new TButton(this, {400, 8, 161, 41}, tr(kUusiPelisarja));
    btnCustomPeli = new TButton(this, {400, 64, 161, 41}, tr(kYksittainenPeli));
    btnUlos = new TButton(this, {400, 288, 161, 41}, tr("Ulos"));
    btnHelp = new TButton(this, {400, 232, 161, 41}, tr("Apua"));
    btnHighscore = new TButton(this, {400, 176, 161, 41}, tr("Parhaat pelisarjat"));
    btnAsetus = new TButton(this, {400, 120, 161, 41}, tr("Asetukset"));
    SetTabOrder(
        {btnUusiPeli, btnCustomPeli, btnUlos, btnHelp, btnHighscore, btnAsetus, imLauta, Image2});
    SidoNappaimet();
    imLauta->setAccessibleName(tr("Pelilauta"));
    lblScore->setAccessibleName(tr("Pisteitä"));
    lblAika->setAccessibleName(tr("Aikaa"));
    Image2->setAccessibleName(tr("Tietoja pelistä"));
    SetAccessibleGrid(imLauta, {lauta::Koko, lauta::Koko, RuudunNimi, RuudunNaapurit});
    SetTextChangesQuiet(lblAika, true);

    ilKivet = new TImageList(this, TilePictures);
    tmrAika = new TTimer(this, 1000);

    OnCreate = [this](TObject* s) { LuukutJo(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { Tallenna(s, a); };
    imLauta->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState k, int x, int y) {
        LautaPainettu(s, b, k, x, y);
    };
    imLauta->OnKeyDown = [this](TObject* s, int& key, TShiftState k, bool toisto) {
        LautaNappain(s, key, k, toisto);
    };
    imLauta->OnKeyFocus = [this](TObject* s) { KohdistinEsiin(s); };
    imLauta->OnFocusTakenByMouse = [this](TObject* s) { KohdistinPois(s); };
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
    tmrAika->OnTimer = [this](TObject* s) {
        naks(s);
        // Told here and not in naks, which a tap calls too: a tap tells the time itself.
        if (tmrAika->Enabled() && AikaKerrotaan(AikaJaljella))
            Announce(this, tr("Aikaa %1.").arg(AikaJaljella));
    };
}

// The shortcuts come from the one table of the game's keys, which the manual pages follow.
void TfrmPomppeli::SidoNappaimet() {
    using nappaimet::Kohde;
    const std::pair<Kohde, TButton * TfrmPomppeli::*> napit[] = {
        {Kohde::Apua, &TfrmPomppeli::btnHelp},         {Kohde::Sarja, &TfrmPomppeli::btnUusiPeli},
        {Kohde::Peli, &TfrmPomppeli::btnCustomPeli},   {Kohde::Asetukset, &TfrmPomppeli::btnAsetus},
        {Kohde::Parhaat, &TfrmPomppeli::btnHighscore}, {Kohde::Ulos, &TfrmPomppeli::btnUlos}};
    for (const nappaimet::Nappain& nappain : nappaimet::kNappaimet) {
        const QKeySequence key = Pikanappain(nappain.nimi);
        for (const auto& [kohde, nappi] : napit) {
            if (kohde == nappain.kohde)
                (this->*nappi)->SetShortcut(key);
        }
        if (nappain.kohde == Kohde::Versio) {
            Image2->SetShortcut(key);
            Image2->setToolTip(CaptionWithKey(tr("Tietoja pelistä"), key));
        }
    }
}

void TfrmPomppeli::About(TObject*) {
    ShowMessage(QString::fromUtf8(kOhjelmanNimi) + QChar(' ') + QString::fromUtf8(kVersio) +
                QLatin1Char('\n') + tr("Tehty Qt:lla, pelaajien iloksi."));
}

void TfrmPomppeli::btnUlosClick(TObject*) {
    frmPomppeli->Close();
}

// ---- Creation and the score file

void TfrmPomppeli::LuukutJo(TObject*) {
    TfrmPomppeli& f = *frmPomppeli;
    AlustaArpa();
    f.HiiriAlhaalla = 0;
    f.PeliKaynnissa = 0;
    f.SarjaKaynnissa = 0;
    f.SarjanAlkutaso = kSarjanAlkutaso;
    f.SarjanLisays = kSarjanLisays;
    f.AsetaAsetukset(asetukset::kAlussa);
    for (auto& nimi : f.ParhaatNimet)
        nimi = std::make_unique<score::NameBuffer>();
    f.LataaTulokset();
    if (f.AikarajaPaalla == 0)
        f.NaytaAikaraja(false);
}

void TfrmPomppeli::LataaTulokset() {
    score::ScoreTable taulukko;
    score::GameSettings asetukset = Asetukset();
    const score::FileContent tiedosto = tulostiedosto::Load();
    if (tiedosto.status == score::ReadStatus::Read)
        score::ParseScoreFile(tiedosto.bytes, taulukko, asetukset);
    else
        score::ApplyDefaults(taulukko, asetukset, Arvo);
    AsetaTaulukko(yhdistys::Jarjestetty(taulukko)); // a score is ranked against rows in order
    AsetaAsetukset(asetukset);
    TallentamattomatRivit.clear();
    TallennetutAsetukset = asetukset;
}

bool TfrmPomppeli::TallennaTulokset() {
    if (YritaTallentaa())
        return true;
    ShowMessage(tr(kEiTallennu));
    return false;
}

bool TfrmPomppeli::YritaTallentaa() {
    const tulostiedosto::SaveResult tallennus = tulostiedosto::Save(
        {Taulukko(), Asetukset()}, {TallentamattomatRivit, Asetukset(), TallennetutAsetukset});
    if (!tallennus.inFile)
        return false;
    const yhdistys::Tulokset& tiedostossa = *tallennus.inFile;
    const bool aikarajaOli = AikarajaPaalla != 0;
    AsetaTaulukko(tiedostossa.taulukko);
    AsetaAsetukset(tiedostossa.asetukset);
    // Another game may have turned the countdown on or off: the labels follow.
    if ((AikarajaPaalla != 0) != aikarajaOli)
        NaytaAikaraja(AikarajaPaalla != 0);
    // In the file now, even where the save reported a failure after writing them: the next
    // save writes the file again with them, but does not enter them again.
    TallentamattomatRivit.clear();
    TallennetutAsetukset = tiedostossa.asetukset;
    return tallennus.ok;
}

void TfrmPomppeli::Tallenna(TObject*, TCloseAction&) {
    TfrmPomppeli& f = *frmPomppeli;
    f.Sulkeutuu = true;
    f.TallennaTulokset();
    for (auto& nimi : f.ParhaatNimet)
        nimi.reset();
}

void TfrmPomppeli::LueTaulukko() {
    const auto levylla = tulostiedosto::ReadMerged(
        {Taulukko(), Asetukset()}, {TallentamattomatRivit, Asetukset(), TallennetutAsetukset});
    if (levylla)
        AsetaTaulukko(levylla->taulukko);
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
    return *this;
}

void TfrmPomppeli::AsetaAsetukset(const score::GameSettings& asetukset) {
    static_cast<score::GameSettings&>(*this) = asetukset;
}

// ---- The board

void TfrmPomppeli::ArvoLauta(int n) {
    lauta::ArvoLauta(Ruudut, n, *this);
}

int TfrmPomppeli::SiirtoLaillinen(int x, int y) const {
    return lauta::SiirtoLaillinen(Ruudut, x, y);
}

void TfrmPomppeli::PiirraRuutu(int arvo, int px, int py) {
    ilKivet->Draw(imLauta->Canvas(), px, py, arvo);
}

void TfrmPomppeli::PaivitaLauta() {
    imLauta->Refresh();
    KerroLauta();
}

// ---- The three states of play

// The buttons as each state of play has them; the countdown is the caller's, because where it
// stops depends on the way a game ends.
void TfrmPomppeli::NaytaPelitila(Pelitila tila) {
    btnUusiPeli->SetCaption(tr(tila == Pelitila::Sarja ? kKeskeytaSarja : kUusiPelisarja));
    btnUusiPeli->setEnabled(tila != Pelitila::Yksittainen);
    btnCustomPeli->SetCaption(tr(tila == Pelitila::Yksittainen ? kKeskeytaPeli : kYksittainenPeli));
    btnCustomPeli->setEnabled(tila != Pelitila::Sarja);
    btnAsetus->setEnabled(tila != Pelitila::Yksittainen);
}

// Ends a series and gives the buttons back; the caller shows the message and ranks the score.
void TfrmPomppeli::SarjaLoppui() {
    PeliKaynnissa = 0;
    SarjaKaynnissa = 0;
    NaytaPelitila(Pelitila::EiPelia);
    NaytaAikaraja(AikarajaPaalla != 0);
}

// Ends a single game, gives the buttons back and stops the countdown; the caller shows the
// message.
void TfrmPomppeli::PeliLoppui() {
    PeliKaynnissa = 0;
    NaytaPelitila(Pelitila::EiPelia);
    tmrAika->SetEnabled(false);
}

// ---- A series

void TfrmPomppeli::btnUusiPeliClick(TObject*) {
    TfrmPomppeli& f = *frmPomppeli;
    if (f.SarjaKaynnissa == 1) {
        f.SarjaLoppui();
        Announce(&f, tr("Pelisarja päättyi, pisteitä %1.").arg(f.Pisteet));
        f.TarkistaEnnatys();
        return;
    }
    f.SarjaKaynnissa = 1;
    f.Pisteet = 0;
    f.NaytaPisteet();
    // A series has no countdown: the time shows as it does when no limit is set, never a
    // number left over from a timed game.
    f.NaytaAika(0);
    f.NaytaAikaraja(false);
    f.NaytaPelitila(Pelitila::Sarja);
    f.SarjanTaso = f.SarjanAlkutaso - f.SarjanLisays;
    f.SeuraavaKentta();
}

void TfrmPomppeli::SeuraavaKentta() {
    SarjanTaso = Summa(SarjanTaso, SarjanLisays);
    ArvoLauta(SarjanTaso);
    PeliKaynnissa = 1;
    Announce(this, KenttaAlkoi(*this));
}

// ---- A single game

void TfrmPomppeli::btnCustomPeliClick(TObject*) {
    TfrmPomppeli& f = *frmPomppeli;
    if (f.PeliKaynnissa == 1) {
        f.PeliLoppui();
        Announce(&f, tr("Peli päättyi, pisteitä %1.").arg(f.Pisteet));
        return;
    }
    f.Pisteet = 0;
    f.NaytaPisteet();
    f.NaytaPelitila(Pelitila::Yksittainen);
    f.ArvoLauta(f.Taso);
    f.PeliKaynnissa = 1;
    if (f.AikarajaPaalla != 0) {
        f.tmrAika->SetEnabled(true);
        f.AikaJaljella = f.Aikaraja;
        f.NaytaAika(f.Aikaraja);
        AnnounceText(f.lblAika);
    }
    Announce(&f, PeliAlkoi(f));
}

// ---- Taps

void TfrmPomppeli::NapautaLautaa(TObject*, TMouseButton, TShiftState, int X, int Y) {
    TfrmPomppeli& f = *frmPomppeli;
    if (f.PeliKaynnissa == 0 || f.HiiriAlhaalla == 1)
        return;
    const std::optional<QPoint> ruutu = RuutuKohdassa(X, Y);
    if (!ruutu)
        return;
    const int x = ruutu->x();
    const int y = ruutu->y();
    if (!f.SiirtoLaillinen(x, y)) {
        Announce(&f, tr("Laiton siirto. %1.").arg(RuudunNaapurit(y, x)));
        return;
    }
    lauta::Napauta(f.Ruudut, x, y, f);
    f.Pisteet = Summa(f.Pisteet, 1);
    if (f.tmrAika->Enabled()) {
        f.AikaJaljella = Summa(f.AikaJaljella, std::int64_t{f.AikarajanBonus} + 1);
        f.naks(frmPomppeli);
    }
    f.NaytaPisteet();
    f.HiiriAlhaalla = 1;
    f.imLauta->Refresh();
    f.KerroLauta();
    Announce(&f, NapautusKerrottuna(f, x, y));

    const lauta::Tilanne tilanne = lauta::Laske(f.Ruudut);
    if (tilanne != lauta::Tilanne::Kesken)
        f.LautaLoppui(tilanne);
}

// A tap has cleared the board or left no legal tap. A single game ends before its message; a
// cleared series board is followed by the next one after it, and a stuck series ends before
// it and ranks its score after it.
void TfrmPomppeli::LautaLoppui(lauta::Tilanne tilanne) {
    const bool tyhjennetty = tilanne == lauta::Tilanne::Tyhjennetty;
    const QString viesti = tr(tyhjennetty ? kOnnistuit : kEiSiirtoja);
    if (SarjaKaynnissa == 0) {
        PeliLoppui();
        ShowMessage(viesti);
    } else if (tyhjennetty) {
        PeliKaynnissa = 0;
        ShowMessage(viesti);
        SeuraavaKentta();
    } else {
        SarjaLoppui();
        EnnatysOdottaa = true;
        ShowMessage(viesti);
        TarkistaOdottavaEnnatys();
    }
}

void TfrmPomppeli::TarkistaOdottavaEnnatys() {
    if (!EnnatysOdottaa)
        return;
    EnnatysOdottaa = false;
    TarkistaEnnatys();
}

void TfrmPomppeli::NaytaPisteet() {
    lblScore->SetCaption(QString::number(Pisteet));
    AsetteleAika();
}

void TfrmPomppeli::NaytaAika(std::int32_t sekunteja) {
    lblAika->SetCaption(QString::number(sekunteja));
    AsetteleAika();
}

// The designed place of the countdown leaves room for three digits of score and of time. A
// longer score pushes the countdown's heading and value right, so that it is never drawn over;
// a pair that would then pass the panel's margin on the right comes left to it; and where even
// that leaves it too little room after the score, the pair is drawn in the largest size that
// fits, on the score's baseline. The score itself is always drawn in the designed size.
void TfrmPomppeli::AsetteleAika() {
    const QFont& suunniteltu = lblOtsake1->font();
    const int marginaali = lblOtsake1->x() - Shape2->x();
    const int oikeaReuna = Shape2->x() + Shape2->width() - marginaali;
    const int vasenReuna = lblScore->x() + lblScore->width() + kValiNumeroon;
    const auto parinLeveys = [this](const QFont& fontti) {
        const QFontMetrics mitat(fontti);
        return mitat.horizontalAdvance(lblOtsake2->Caption()) + AikaLuvunVali +
               mitat.horizontalAdvance(lblAika->Caption());
    };
    QFont fontti = suunniteltu;
    while (fontti.pixelSize() > kPieninAika && vasenReuna + parinLeveys(fontti) > oikeaReuna)
        fontti.setPixelSize(fontti.pixelSize() - 1);

    int x = std::max(AikaOtsakkeenPaikka, vasenReuna);
    if (x + parinLeveys(fontti) > oikeaReuna)
        x = std::max(vasenReuna, oikeaReuna - parinLeveys(fontti));
    const int y =
        lblOtsake1->y() + QFontMetrics(suunniteltu).ascent() - QFontMetrics(fontti).ascent();
    for (TLabel* label : {lblOtsake2, lblAika}) {
        label->setFont(fontti);
        label->AutoSize();
    }
    lblOtsake2->move(x, y);
    lblAika->move(x + lblOtsake2->width() + AikaLuvunVali, y);
}

void TfrmPomppeli::Vapauta(TObject*, TMouseButton, TShiftState, int, int) {
    frmPomppeli->HiiriAlhaalla = 0;
}

// ---- The countdown

// The countdown stops before the message, so that no tick comes while it is open; the buttons
// change only when it has been dismissed.
void TfrmPomppeli::naks(TObject*) {
    TfrmPomppeli& f = *frmPomppeli;
    if (f.AikaJaljella > 0) {
        --f.AikaJaljella;
        f.NaytaAika(f.AikaJaljella);
        if (AikaKerrotaan(f.AikaJaljella))
            AnnounceText(f.lblAika);
        return;
    }
    f.tmrAika->SetEnabled(false);
    ShowMessage(tr(kAikaLoppui));
    f.PeliLoppui();
}

// ---- The other windows

void TfrmPomppeli::btnHighscoreClick(TObject*) {
    // Another game may have saved since this one read the file.
    frmPomppeli->LueTaulukko();
    frmHighscore->pbNimilista->update();
    frmHighscore->Show();
}

void TfrmPomppeli::btnHelpClick(TObject*) {
    frmHelp->Show();
}

void TfrmPomppeli::btnAsetusClick(TObject*) {
    frmPomppeli->btnCustomPeli->setEnabled(false);
    frmAsetus->Show();
}

void TfrmPomppeli::NaytaAikaraja(bool paalla) {
    const bool mustana = paalla && SarjaKaynnissa == 0;
    const QColor vari = ColorFromValue(mustana ? clBlack : clGray);
    lblOtsake2->SetFontColor(vari);
    lblAika->SetFontColor(vari);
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

// ---- Keyboard play

// A press of the mouse puts the keyboard's cursor on the pressed cell and hides it.
void TfrmPomppeli::LautaPainettu(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y) {
    TfrmPomppeli& f = *frmPomppeli;
    if (const std::optional<QPoint> ruutu = RuutuKohdassa(X, Y)) {
        f.KohdistinX = ruutu->x();
        f.KohdistinY = ruutu->y();
    }
    f.NaytaKohdistin(false);
    f.NapautaLautaa(Sender, Button, Shift, X, Y);
}

// While the cursor is hidden the first key only shows it: no key taps or leaves a cell that
// the player cannot see marked.
void TfrmPomppeli::LautaNappain(TObject*, int& Key, TShiftState Shift, bool Toisto) {
    if (Shift.keys & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    int dx = 0;
    int dy = 0;
    switch (Key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    default:
        return;
    }
    const bool tap = dx == 0 && dy == 0;
    Key = 0;
    TfrmPomppeli& f = *frmPomppeli;
    if (f.imLauta->Frame().isEmpty()) {
        f.NaytaKohdistin(true);
        return;
    }
    if (!tap) {
        const int x = std::clamp(f.KohdistinX + dx, 0, lauta::Koko - 1);
        const int y = std::clamp(f.KohdistinY + dy, 0, lauta::Koko - 1);
        // A screen reader says nothing of a focus that stays where it was: the edge is told.
        if (x == f.KohdistinX && y == f.KohdistinY)
            Announce(&f, tr("Reuna. %1.").arg(RuudunNimi(y, x)));
        f.KohdistinX = x;
        f.KohdistinY = y;
        f.NaytaKohdistin(true);
    } else if (!Toisto) { // a held key taps once, as a held button does
        f.NapautaKohdistinta();
    }
}

void TfrmPomppeli::KohdistinEsiin(TObject*) {
    frmPomppeli->NaytaKohdistin(true);
}

// The player took the mouse: the keyboard's cursor goes, as a press on the board hides it.
void TfrmPomppeli::KohdistinPois(TObject*) {
    frmPomppeli->NaytaKohdistin(false);
}

void TfrmPomppeli::NaytaKohdistin(bool nakyy) {
    constexpr int r = lauta::RuudunKoko;
    imLauta->SetFrame(nakyy ? QRect(r * KohdistinX, r * KohdistinY, r, r) : QRect());
    KerroKohdistin();
}

void TfrmPomppeli::NapautaKohdistinta() {
    constexpr int r = lauta::RuudunKoko;
    const int X = r * KohdistinX + r / 2;
    const int Y = r * KohdistinY + r / 2;
    const TShiftState ei{Qt::NoModifier, Qt::NoButton};
    NapautaLautaa(imLauta, TMouseButton::mbLeft, ei, X, Y);
    Vapauta(imLauta, TMouseButton::mbLeft, ei, X, Y);
}

// The cursor's cell is the board's focused cell: a screen reader says it and its tile.
void TfrmPomppeli::KerroKohdistin() {
    SetAccessibleCurrentCell(imLauta, KohdistinY, KohdistinX);
}

// The cells whose tiles have changed are told again.
void TfrmPomppeli::KerroLauta() {
    TellAccessiblePartsChanged(imLauta);
}
