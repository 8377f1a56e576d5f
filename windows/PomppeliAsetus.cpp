// SPDX-License-Identifier: MIT
#include "windows/PomppeliAsetus.h"

#include "core/Asetukset.h"
#include "platform/Colors.h"
#include "windows/PomppeliMain.h"
#include "windows/Tyyli.h"

#include <algorithm>

TFormRef<TfrmAsetus> frmAsetus;

namespace {

// A bar over the range of a setting; its arrows move it by one.
TScrollBar* Palkki(QWidget* parent, const QRect& bounds, const asetukset::Asetus& asetus) {
    return new TScrollBar(parent, bounds, asetus.alin, asetus.ylin, 1, asetus.isoAskel);
}

// Puts a setting on its bar and its value beside it. The bar's change handler may take a
// clamped value into the settings as the position is set, so the value is read afterwards.
void NaytaPalkissa(TScrollBar* palkki, TLabel* arvo, const asetukset::Asetus& asetus) {
    palkki->SetPosition(frmPomppeli->Kulku.Asetukset().*asetus.kentta);
    arvo->SetCaption(QString::number(frmPomppeli->Kulku.Asetukset().*asetus.kentta));
}

// Takes the bar's position into the setting and shows it beside the bar.
void OtaPalkista(TScrollBar* palkki, TLabel* arvo, const asetukset::Asetus& asetus) {
    score::GameSettings asetukset = frmPomppeli->Kulku.Asetukset();
    asetukset.*asetus.kentta = palkki->Position();
    frmPomppeli->Kulku.AsetaAsetukset(asetukset);
    arvo->SetCaption(QString::number(palkki->Position()));
}

} // namespace

void TfrmAsetus::BuildLayout() {
    SetDesignBounds(206, 111, 359, 339);
    SetDesign(tr("Yksittäisen pelin asetukset"), clWindowColour, DesignFont(kSerif, 19));

    // Each panel is a filled rectangle under a lowered frame of the same bounds; the frame
    // covers the rectangle's black edge.
    Shape1 = new TShape(this, {16, 16, 321, 153}, clPanelColour);
    Shape2 = new TShape(this, {16, 184, 321, 65}, clPanelColour);
    Bevel2 = new TBevel(this, {16, 184, 321, 65});
    Bevel1 = new TBevel(this, {16, 16, 321, 153});

    const QFont headingFont = font();
    lblOtsake1 = new TLabel(this, {24, 192, 166, 21}, tr("Painalluksia ratkaisuun"), headingFont,
                            clPanelColour);
    lblOtsake2 = new TLabel(this, {24, 56, 92, 21}, tr("Aikaa alussa"), headingFont, clPanelColour);
    lblOtsake3 =
        new TLabel(this, {24, 112, 125, 21}, tr("Lisäaikaa/näpäys"), headingFont, clPanelColour);

    const QFont valueFont = DesignFont(kSerif, 27, true);
    const QString zero = QStringLiteral("0");
    lblAika = new TLabel(this, {24, 80, 14, 31}, zero, valueFont, clPanelColour);
    lblTaso = new TLabel(this, {24, 216, 14, 31}, zero, valueFont, clPanelColour);
    lblLisaaika = new TLabel(this, {24, 136, 14, 31}, zero, valueFont, clPanelColour);
    // The design sizes fit the design font; whatever font stands in for it, no caption is cut.
    for (TLabel* label : {lblOtsake1, lblOtsake2, lblOtsake3, lblAika, lblTaso, lblLisaaika})
        label->AutoSize();

    cbAikaraja = new TCheckBox(this, {24, 24, 97, 17}, tr("Aikaraja"), clPanelColour);
    // The designed height cuts the descender of the "j" in a found font: the box grows to the
    // font's height, as much up as down, so that its caption stays where it was designed.
    const int kasvu = std::max(0, cbAikaraja->fontMetrics().height() - cbAikaraja->height());
    cbAikaraja->setGeometry(cbAikaraja->geometry().adjusted(0, -kasvu / 2, 0, kasvu - kasvu / 2));
    // A caption longer than the designed width (in another language) widens the box to the right.
    const int leveys = std::max(cbAikaraja->width(), cbAikaraja->sizeHint().width());
    cbAikaraja->resize(leveys, cbAikaraja->height());
    scrlAika = Palkki(this, {72, 88, 257, 16}, asetukset::kAikaraja);
    scrlTaso = Palkki(this, {72, 224, 257, 16}, asetukset::kTaso);
    scrlLisaaika = Palkki(this, {72, 144, 257, 16}, asetukset::kAikarajanBonus);
    btnOk = new TButton(this, {104, 264, 153, 33}, tr("OK"));
    SetTabOrder({cbAikaraja, scrlAika, scrlTaso, scrlLisaaika, btnOk});
    SetCancelButton(btnOk);
    // A screen reader names each bar by the heading above it.
    scrlAika->setAccessibleName(lblOtsake2->Caption());
    scrlTaso->setAccessibleName(lblOtsake1->Caption());
    scrlLisaaika->setAccessibleName(lblOtsake3->Caption());

    OnShow = [this](TObject* s) { Ota(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { AnnaPelata(s, a); };
    cbAikaraja->OnClick = [this](TObject* s) { Varmista(s); };
    scrlAika->OnChange = [this](TObject* s) { MuutaAika(s); };
    scrlTaso->OnChange = [this](TObject* s) { MuutaTaso(s); };
    scrlLisaaika->OnChange = [this](TObject* s) { MuutaLisaaika(s); };
    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
}

void TfrmAsetus::Ota(TObject*) {
    NaytaPalkissa(scrlTaso, lblTaso, asetukset::kTaso);
    NaytaPalkissa(scrlLisaaika, lblLisaaika, asetukset::kAikarajanBonus);
    NaytaPalkissa(scrlAika, lblAika, asetukset::kAikaraja);
    cbAikaraja->SetChecked(frmPomppeli->Kulku.Asetukset().AikarajaPaalla != 0);
}

void TfrmAsetus::MuutaTaso(TObject*) {
    OtaPalkista(scrlTaso, lblTaso, asetukset::kTaso);
}

void TfrmAsetus::MuutaAika(TObject*) {
    OtaPalkista(scrlAika, lblAika, asetukset::kAikaraja);
}

void TfrmAsetus::MuutaLisaaika(TObject*) {
    OtaPalkista(scrlLisaaika, lblLisaaika, asetukset::kAikarajanBonus);
}

// Whether a countdown runs is decided when a single game starts; the main window only
// recolours its countdown now.
void TfrmAsetus::Varmista(TObject*) {
    score::GameSettings asetukset = frmPomppeli->Kulku.Asetukset();
    asetukset.AikarajaPaalla = cbAikaraja->Checked() ? 1 : 0;
    frmPomppeli->Kulku.AsetaAsetukset(asetukset);
}

void TfrmAsetus::btnOkClick(TObject*) {
    Close();
}

void TfrmAsetus::AnnaPelata(TObject*, TCloseAction&) {
    pelikulku::Pelikulku& kulku = frmPomppeli->Kulku;
    kulku.AsetuksetSuljettu();
    if (kulku.AsetuksetMuuttuneet())
        frmPomppeli->TallennaTulokset();
}
