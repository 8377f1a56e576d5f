// SPDX-License-Identifier: MIT
#include "windows/PomppeliMain.h"

#include "core/Arpa.h"
#include "core/Asetukset.h"
#include "core/ScoreFile.h"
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
        .arg(RuutuTekstina(frmPomppeli->Kulku.Ruudut()[sarake][rivi]));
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
        naapurit << suunta.arg(RuutuTekstina(frmPomppeli->Kulku.Ruudut()[x][y]));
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
    return QKeySequence(QString::fromUtf8(nimi.data(), int(nimi.size())),
                        QKeySequence::PortableText);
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
QString KenttaAlkoiKerrottuna(const pelikulku::Pelikulku& kulku) {
    const QString kerrottava =
        TfrmPomppeli::tr("Kenttä %1, pisteitä %2.").arg(kulku.Kentta()).arg(kulku.Pisteet());
    if (kulku.Kentta() > 1)
        return kerrottava;
    return TfrmPomppeli::tr("Pelisarja alkoi. %1 %2")
        .arg(kerrottava, LopetusNappain(kKeskeytaSarja, nappaimet::Kohde::Sarja));
}

QString PeliAlkoiKerrottuna(const pelikulku::Pelikulku& kulku) {
    QString kerrottava = TfrmPomppeli::tr("Yksittäinen peli alkoi.");
    if (kulku.AikaKay())
        kerrottava = TfrmPomppeli::tr("Yksittäinen peli alkoi. Aikaa %1 sekuntia.")
                         .arg(kulku.Asetukset().Aikaraja);
    return kerrottava + QLatin1Char(' ') + LopetusNappain(kKeskeytaPeli, nappaimet::Kohde::Peli);
}

// A tap is heard at once: the score (and the time left, which a tap adds to), then the tiles
// it lowered, as the tapped cell's neighbours now read.
QString NapautusKerrottuna(const pelikulku::Pelikulku& kulku, int x, int y) {
    const QString kerrottava = kulku.AikaKay()
                                   ? TfrmPomppeli::tr("Pisteitä %1, aikaa %2. %3.")
                                         .arg(kulku.Pisteet())
                                         .arg(kulku.AikaJaljella())
                                   : TfrmPomppeli::tr("Pisteitä %1. %2.").arg(kulku.Pisteet());
    return kerrottava.arg(RuudunNaapurit(y, x));
}

// The board's cells as a screen reader counts them: row by row.
int Solu(int x, int y) {
    return y * lauta::Koko + x;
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
        if (Kulku.AikaKay() && AikaKerrotaan(Kulku.AikaJaljella()))
            Announce(this, tr("Aikaa %1.").arg(Kulku.AikaJaljella()));
    };
}

// The shortcuts come from the one table of the game's keys, which the manual pages follow.
void TfrmPomppeli::SidoNappaimet() {
    using nappaimet::Kohde;
    const std::pair<Kohde, TButton * TfrmPomppeli::*> napit[] = {
        {Kohde::Apua, &TfrmPomppeli::btnHelp},         {Kohde::Sarja, &TfrmPomppeli::btnUusiPeli},
        {Kohde::Peli, &TfrmPomppeli::btnCustomPeli},   {Kohde::Asetukset, &TfrmPomppeli::btnAsetus},
        {Kohde::Parhaat, &TfrmPomppeli::btnHighscore}, {Kohde::Ulos, &TfrmPomppeli::btnUlos}};
    for (const auto& [kohde, nappi] : napit)
        (this->*nappi)->SetShortcut(Pikanappain(kohde));
    const QKeySequence versio = Pikanappain(Kohde::Versio);
    Image2->SetShortcut(versio);
    Image2->setToolTip(CaptionWithKey(tr("Tietoja pelistä"), versio));
}

void TfrmPomppeli::About(TObject*) {
    ShowMessage(QString::fromUtf8(kOhjelmanNimi) + QChar(' ') + QString::fromUtf8(kVersio) +
                QLatin1Char('\n') + tr("Tehty Qt:lla, pelaajien iloksi."));
}

void TfrmPomppeli::btnUlosClick(TObject*) {
    Close();
}

// ---- Creation and the score file

void TfrmPomppeli::LuukutJo(TObject*) {
    Kulku.Kuuntele(this);
    Kulku.Alusta(asetukset::kAlussa);
    LataaTulokset();
}

void TfrmPomppeli::LataaTulokset() {
    score::ScoreTable taulukko;
    score::GameSettings asetukset = Kulku.Asetukset();
    const score::FileContent tiedosto = tulostiedosto::Load();
    if (tiedosto.status == score::ReadStatus::Read)
        score::ParseScoreFile(tiedosto.bytes, taulukko, asetukset);
    else
        score::ApplyDefaults(taulukko, asetukset, Arvo);
    Kulku.Ladattu(taulukko, asetukset);
}

bool TfrmPomppeli::TallennaTulokset() {
    if (YritaTallentaa())
        return true;
    ShowMessage(tr(kEiTallennu));
    return false;
}

bool TfrmPomppeli::YritaTallentaa() {
    const tulostiedosto::SaveResult tallennus =
        tulostiedosto::Save(Kulku.Tulokset(), Kulku.Muutokset());
    if (!tallennus.inFile)
        return false;
    Kulku.Tallennettu(*tallennus.inFile);
    return tallennus.ok;
}

void TfrmPomppeli::Tallenna(TObject*, TCloseAction&) {
    Sulkeutuu = true;
    TallennaTulokset();
    Kulku.VapautaNimet();
}

void TfrmPomppeli::LueTaulukko() {
    if (const auto levylla = tulostiedosto::ReadMerged(Kulku.Tulokset(), Kulku.Muutokset()))
        Kulku.TaulukkoLevylta(levylla->taulukko);
}

// ---- The buttons and the timer: calls to the flow

void TfrmPomppeli::btnUusiPeliClick(TObject*) {
    Kulku.SarjaNappi();
}

void TfrmPomppeli::btnCustomPeliClick(TObject*) {
    Kulku.PeliNappi();
}

void TfrmPomppeli::NapautaLautaa(TObject*, TMouseButton, TShiftState, int X, int Y) {
    if (const std::optional<QPoint> ruutu = RuutuKohdassa(X, Y))
        Kulku.Napauta(ruutu->x(), ruutu->y());
}

void TfrmPomppeli::Vapauta(TObject*, TMouseButton, TShiftState, int, int) {
    Kulku.Vapauta();
}

void TfrmPomppeli::naks(TObject*) {
    Kulku.Naks();
}

// ---- What the flow tells

// The buttons as each state of play has them, the timer as the countdown runs, and the
// countdown in black while it applies, grey while its limit is off and while a series runs.
void TfrmPomppeli::TilaMuuttui() {
    using pelikulku::Pelitila;
    const Pelitila tila = Kulku.Tila();
    btnUusiPeli->SetCaption(tr(tila == Pelitila::Sarja ? kKeskeytaSarja : kUusiPelisarja));
    btnUusiPeli->setEnabled(tila != Pelitila::Yksittainen);
    btnCustomPeli->SetCaption(tr(tila == Pelitila::Yksittainen ? kKeskeytaPeli : kYksittainenPeli));
    btnCustomPeli->setEnabled(Kulku.PeliNappiKaytossa());
    btnAsetus->setEnabled(tila != Pelitila::Yksittainen);
    tmrAika->SetEnabled(Kulku.AikaKay());
    const QColor vari = ColorFromValue(Kulku.AikarajaKaytossa() ? clBlack : clGray);
    lblOtsake2->SetFontColor(vari);
    lblAika->SetFontColor(vari);
}

void TfrmPomppeli::PisteetMuuttuivat() {
    NaytaPisteet();
}

// The time left is shown; a screen reader hears it as a game begins, then at its steps.
void TfrmPomppeli::AikaMuuttui(pelikulku::Ajanmuutos muutos) {
    NaytaAika(Kulku.AikaJaljella());
    if (muutos == pelikulku::Ajanmuutos::Alkoi ||
        (muutos == pelikulku::Ajanmuutos::Kului && AikaKerrotaan(Kulku.AikaJaljella())))
        AnnounceText(lblAika);
}

void TfrmPomppeli::LautaUusittiin() {
    PiirraLauta();
    MakeAccessiblePartsAnew(imLauta);
}

void TfrmPomppeli::PiirraLauta() {
    for (int x = 0; x < lauta::Koko; ++x)
        for (int y = 0; y < lauta::Koko; ++y)
            ilKivet->Draw(imLauta->Canvas(), x * lauta::RuudunKoko, y * lauta::RuudunKoko,
                          Kulku.Ruudut()[x][y]);
    imLauta->Refresh();
}

// A lowered tile changes its cell's name and the neighbours' descriptions, which read it.
void TfrmPomppeli::RuudutMuuttuivat(const lauta::Siirrot& ruudut) {
    std::vector<int> nimet;
    std::vector<int> kuvaukset;
    for (const auto& [x, y] : ruudut) {
        ilKivet->Draw(imLauta->Canvas(), x * lauta::RuudunKoko, y * lauta::RuudunKoko,
                      Kulku.Ruudut()[x][y]);
        nimet.push_back(Solu(x, y));
        lauta::NaapuritJarjestyksessa(x, y, [&kuvaukset](int nx, int ny) {
            if (std::find(kuvaukset.begin(), kuvaukset.end(), Solu(nx, ny)) == kuvaukset.end())
                kuvaukset.push_back(Solu(nx, ny));
        });
    }
    imLauta->Refresh();
    TellAccessiblePartsChanged(imLauta, nimet, kuvaukset);
}

void TfrmPomppeli::Napautettu(int x, int y) {
    Announce(this, NapautusKerrottuna(Kulku, x, y));
}

void TfrmPomppeli::LaitonSiirto(int x, int y) {
    Announce(this, tr("Laiton siirto. %1.").arg(RuudunNaapurit(y, x)));
}

void TfrmPomppeli::KenttaAlkoi() {
    Announce(this, KenttaAlkoiKerrottuna(Kulku));
}

void TfrmPomppeli::PeliAlkoi() {
    Announce(this, PeliAlkoiKerrottuna(Kulku));
}

void TfrmPomppeli::LautaLoppui(pelikulku::Loppu loppu) {
    using pelikulku::Loppu;
    ShowMessage(tr(loppu == Loppu::Tyhjennetty ? kOnnistuit
                   : loppu == Loppu::Jumissa   ? kEiSiirtoja
                                               : kAikaLoppui));
}

void TfrmPomppeli::Keskeytetty(pelikulku::Pelitila tila) {
    Announce(this, (tila == pelikulku::Pelitila::Sarja ? tr("Pelisarja päättyi, pisteitä %1.")
                                                       : tr("Peli päättyi, pisteitä %1."))
                       .arg(Kulku.Pisteet()));
}

// The name window does not stop play: a newer place replaces the one it shows.
void TfrmPomppeli::SijaAnsaittu() {
    if (frmNewscore->isVisible())
        frmNewscore->NaytaTulos();
    frmNewscore->Show();
}

// The list is made after this window, and the score file is read before it is; a list not
// built yet reads the rows as they are when it is.
void TfrmPomppeli::TaulukkoMuuttui(const std::vector<int>& rivit) {
    if (TfrmHighscore* lista = frmHighscore.Peek(); lista && lista->IsBuilt())
        lista->KerroRivit(rivit);
}

// ---- The labels

void TfrmPomppeli::NaytaPisteet() {
    lblScore->SetCaption(QString::number(Kulku.Pisteet()));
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

// ---- The other windows

void TfrmPomppeli::btnHighscoreClick(TObject*) {
    // Another game may have saved since this one read the file.
    LueTaulukko();
    frmHighscore->pbNimilista->update();
    frmHighscore->Show();
}

void TfrmPomppeli::btnHelpClick(TObject*) {
    frmHelp->Show();
}

void TfrmPomppeli::btnAsetusClick(TObject*) {
    Kulku.AsetuksetAvattu();
    frmAsetus->Show();
}

// ---- Keyboard play

// A press of the mouse puts the keyboard's cursor on the pressed cell and hides it.
void TfrmPomppeli::LautaPainettu(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y) {
    if (const std::optional<QPoint> ruutu = RuutuKohdassa(X, Y)) {
        KohdistinX = ruutu->x();
        KohdistinY = ruutu->y();
    }
    NaytaKohdistin(false);
    NapautaLautaa(Sender, Button, Shift, X, Y);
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
    if (imLauta->Frame().isEmpty()) {
        NaytaKohdistin(true);
        return;
    }
    if (!tap) {
        const int x = std::clamp(KohdistinX + dx, 0, lauta::Koko - 1);
        const int y = std::clamp(KohdistinY + dy, 0, lauta::Koko - 1);
        // A screen reader says nothing of a focus that stays where it was: the edge is told.
        if (x == KohdistinX && y == KohdistinY)
            Announce(this, tr("Reuna. %1.").arg(RuudunNimi(y, x)));
        KohdistinX = x;
        KohdistinY = y;
        NaytaKohdistin(true);
    } else if (!Toisto) { // a held key taps once, as a held button does
        NapautaKohdistinta();
    }
}

void TfrmPomppeli::KohdistinEsiin(TObject*) {
    NaytaKohdistin(true);
}

// The player took the mouse: the keyboard's cursor goes, as a press on the board hides it.
void TfrmPomppeli::KohdistinPois(TObject*) {
    NaytaKohdistin(false);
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
