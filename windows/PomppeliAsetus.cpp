#include "windows/PomppeliAsetus.h"

#include "platform/Colors.h"
#include "windows/PomppeliMain.h"
#include "windows/Tyyli.h"

TFormRef<TfrmAsetus> frmAsetus;

void TfrmAsetus::BuildLayout() {
    SetDesignBounds(206, 111, 359, 339);
    SetDesign(QStringLiteral("Yksittäisen pelin asetukset"), clWindowColour,
              DesignFont(kSerif, 19));

    // Each panel is a filled rectangle under a lowered frame of the same bounds; the frame
    // covers the rectangle's black edge.
    Shape1 = new TShape(this, {16, 16, 321, 153}, clPanelColour);
    Shape2 = new TShape(this, {16, 184, 321, 65}, clPanelColour);
    Bevel2 = new TBevel(this, {16, 184, 321, 65});
    Bevel1 = new TBevel(this, {16, 16, 321, 153});

    const QFont headingFont = font();
    lblOtsake1 = new TLabel(this, {24, 192, 166, 21}, QStringLiteral("Painalluksia ratkaisuun"),
                            headingFont, clPanelColour);
    lblOtsake2 = new TLabel(this, {24, 56, 92, 21}, QStringLiteral("Aikaa alussa"), headingFont,
                            clPanelColour);
    lblOtsake3 = new TLabel(this, {24, 112, 125, 21}, QStringLiteral("Lisäaikaa/näpäys"),
                            headingFont, clPanelColour);

    const QFont valueFont = DesignFont(kSerif, 27, true);
    const QString zero = QStringLiteral("0");
    lblAika = new TLabel(this, {24, 80, 14, 31}, zero, valueFont, clPanelColour);
    lblTaso = new TLabel(this, {24, 216, 14, 31}, zero, valueFont, clPanelColour);
    lblLisaaika = new TLabel(this, {24, 136, 14, 31}, zero, valueFont, clPanelColour);
    // The design sizes fit the design font; whatever font stands in for it, no caption is cut.
    for (TLabel* label : {lblOtsake1, lblOtsake2, lblOtsake3, lblAika, lblTaso, lblLisaaika})
        label->AutoSize();

    cbAikaraja = new TCheckBox(this, {24, 24, 97, 17}, QStringLiteral("Aikaraja"), clPanelColour);
    scrlAika = new TScrollBar(this, {72, 88, 257, 16}, 0, 600, 1, 30);
    scrlTaso = new TScrollBar(this, {72, 224, 257, 16}, 15, 250, 1, 15);
    scrlLisaaika = new TScrollBar(this, {72, 144, 257, 16}, 0, 60, 1, 5);
    btnOk = new TButton(this, {104, 264, 153, 33}, QStringLiteral("OK"));
    SetTabOrder({cbAikaraja, scrlAika, scrlTaso, scrlLisaaika, btnOk});

    OnShow = [this](TObject* s) { Ota(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { AnnaPelata(s, a); };
    cbAikaraja->OnClick = [this](TObject* s) { Varmista(s); };
    scrlAika->OnChange = [this](TObject* s) { MuutaAika(s); };
    scrlTaso->OnChange = [this](TObject* s) { MuutaTaso(s); };
    scrlLisaaika->OnChange = [this](TObject* s) { MuutaLisaaika(s); };
    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
}
// Every position assignment below may run the bar's change handler, which writes the clamped
// value into the main window; so each caption reads the field again afterwards.
void TfrmAsetus::Ota(TObject*) {
    scrlTaso->SetPosition(frmPomppeli->Taso);
    lblTaso->SetCaption(QString::number(frmPomppeli->Taso));
    scrlLisaaika->SetPosition(frmPomppeli->AikarajanBonus);
    lblLisaaika->SetCaption(QString::number(frmPomppeli->AikarajanBonus));
    scrlAika->SetPosition(frmPomppeli->Aikaraja);
    lblAika->SetCaption(QString::number(frmPomppeli->Aikaraja));
    cbAikaraja->SetChecked(frmPomppeli->AikarajaPaalla != 0);
}

void TfrmAsetus::MuutaTaso(TObject*) {
    frmPomppeli->Taso = scrlTaso->Position();
    lblTaso->SetCaption(QString::number(scrlTaso->Position()));
}

void TfrmAsetus::MuutaAika(TObject*) {
    frmPomppeli->Aikaraja = scrlAika->Position();
    lblAika->SetCaption(QString::number(scrlAika->Position()));
}

void TfrmAsetus::MuutaLisaaika(TObject*) {
    frmPomppeli->AikarajanBonus = scrlLisaaika->Position();
    lblLisaaika->SetCaption(QString::number(scrlLisaaika->Position()));
}

// Only recolours the main window's countdown; whether a countdown runs is decided when a
// single game starts.
void TfrmAsetus::Varmista(TObject*) {
    const bool paalla = cbAikaraja->Checked();
    frmPomppeli->AikarajaPaalla = paalla ? 1 : 0;
    const QColor vari = ColorFromValue(paalla ? clBlack : clGray);
    frmPomppeli->lblOtsake2->SetFontColor(vari);
    frmPomppeli->lblAika->SetFontColor(vari);
}

void TfrmAsetus::btnOkClick(TObject*) {
    frmAsetus->Close();
}

void TfrmAsetus::AnnaPelata(TObject*, TCloseAction&) {
    if (frmPomppeli->SarjaKaynnissa == 0)
        frmPomppeli->btnCustomPeli->setEnabled(true);
}
