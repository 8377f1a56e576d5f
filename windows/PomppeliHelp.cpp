// SPDX-License-Identifier: MIT
#include "windows/PomppeliHelp.h"

#include "platform/Colors.h"
#include "windows/Pictures.h"
#include "windows/Tyyli.h"

#include <algorithm>

TFormRef<TfrmHelp> frmHelp;

namespace {

// The lines are broken by hand to the width of the text box, and a translation breaks its own
// likewise; the trailing blanks belong to the text.
const char* const kOhjeteksti =
    QT_TRANSLATE_NOOP("TfrmHelp", "Pelin ideana on tyhjentää lauta numeroista. \n"
                                  "Kun napautat hiirellä ruutua, jokainen \n"
                                  "ympäröivä ruutu (ei vinosti) vähenee yhdellä. \n"
                                  "Et voi napauttaa ruutua, jonka ympäristössä \n"
                                  "on jo tyhjä ruutu. Peli loppuu, jos saat \n"
                                  "tyhjennettyä laudan tai laillisia siirtoja ei ole \n"
                                  "enää jäljellä. \n"
                                  "\n"
                                  "Uusi pelisarja -  aloittaa sarjan pelejä. Jos \n"
                                  "ratkaiset kentän pääset, vaikeampaan.\n"
                                  "Highscore lista.\n"
                                  "\n"
                                  "Yksittäinen peli - aloittaa yksittäisen pelin. \n"
                                  "Pelin vaikeutta voit ja\n"
                                  "mahdollisia aikarajoituksia voit säätää \n"
                                  "\"Asetukset\" -napilla.\n"
                                  "\n");

// The illustrations are 3 x 3 grids of 30-pixel tiles with 2-pixel gaps.
constexpr int kPitch = 32;
constexpr int kBeforeLeft = 312;
constexpr int kAfterLeft = 472;
constexpr int kLegalTop = 16;
constexpr int kIllegalTop = 152;

struct Cell {
    TImage* TfrmHelp::*image;
    int gridLeft;
    int gridTop;
    int column;
    int row;
    const char* picture;
};

// A legal tap on the centre and the grid after it, then the same tap made illegal by the
// empty tile above the centre.
const Cell kCells[] = {
    {&TfrmHelp::Image1, kBeforeLeft, kLegalTop, 0, 0, "tile-0"},
    {&TfrmHelp::Image2, kBeforeLeft, kLegalTop, 0, 1, "tile-4"},
    {&TfrmHelp::Image3, kBeforeLeft, kLegalTop, 1, 0, "tile-1"},
    {&TfrmHelp::Image4, kBeforeLeft, kLegalTop, 2, 0, "tile-2"},
    {&TfrmHelp::Image5, kBeforeLeft, kLegalTop, 1, 1, "help-click"},
    {&TfrmHelp::Image6, kBeforeLeft, kLegalTop, 2, 1, "tile-3"},
    {&TfrmHelp::Image7, kBeforeLeft, kLegalTop, 2, 2, "tile-2"},
    {&TfrmHelp::Image8, kBeforeLeft, kLegalTop, 1, 2, "tile-7"},
    {&TfrmHelp::Image9, kBeforeLeft, kLegalTop, 0, 2, "tile-7"},
    {&TfrmHelp::Image10, kAfterLeft, kLegalTop, 0, 0, "tile-0"},
    {&TfrmHelp::Image11, kAfterLeft, kLegalTop, 0, 1, "tile-3"},
    {&TfrmHelp::Image12, kAfterLeft, kLegalTop, 1, 0, "tile-0"},
    {&TfrmHelp::Image13, kAfterLeft, kLegalTop, 2, 0, "tile-2"},
    {&TfrmHelp::Image14, kAfterLeft, kLegalTop, 1, 1, "tile-1"},
    {&TfrmHelp::Image15, kAfterLeft, kLegalTop, 2, 1, "tile-2"},
    {&TfrmHelp::Image16, kAfterLeft, kLegalTop, 2, 2, "tile-2"},
    {&TfrmHelp::Image17, kAfterLeft, kLegalTop, 1, 2, "tile-6"},
    {&TfrmHelp::Image18, kAfterLeft, kLegalTop, 0, 2, "tile-7"},
    {&TfrmHelp::Image20, kBeforeLeft, kIllegalTop, 0, 0, "tile-0"},
    {&TfrmHelp::Image21, kBeforeLeft, kIllegalTop, 0, 1, "tile-4"},
    {&TfrmHelp::Image22, kBeforeLeft, kIllegalTop, 1, 0, "tile-0"},
    {&TfrmHelp::Image23, kBeforeLeft, kIllegalTop, 2, 0, "tile-2"},
    {&TfrmHelp::Image24, kBeforeLeft, kIllegalTop, 1, 1, "help-click"},
    {&TfrmHelp::Image25, kBeforeLeft, kIllegalTop, 2, 1, "tile-3"},
    {&TfrmHelp::Image26, kBeforeLeft, kIllegalTop, 2, 2, "tile-2"},
    {&TfrmHelp::Image27, kBeforeLeft, kIllegalTop, 1, 2, "tile-7"},
    {&TfrmHelp::Image28, kBeforeLeft, kIllegalTop, 0, 2, "tile-7"},
};

// What a screen reader says of a picture of the illustrations.
QString PictureText(const QString& name) {
    if (name == QLatin1String("help-arrow"))
        return TfrmHelp::tr("Nuoli");
    if (name == QLatin1String("help-click"))
        return TfrmHelp::tr("Napautettava ruutu, 1");
    if (name == QLatin1String("tile-0"))
        return TfrmHelp::tr("Tyhjä ruutu");
    return TfrmHelp::tr("Ruutu, %1").arg(name.mid(name.indexOf(QLatin1Char('-')) + 1));
}

TImage* PictureAt(QWidget* parent, int left, int top, const char* name) {
    const QString picture = QString::fromLatin1(name);
    auto* image = new TImage(parent, {left, top}, LoadPicture(picture));
    image->setAccessibleName(PictureText(picture));
    return image;
}

// A dark red: a bright one stands at less than 2:1 on the window's colour, too faint to read;
// this one at 4.8:1.
TLabel* RedCaption(QWidget* parent, const QRect& bounds, const QString& caption,
                   const QFont& font) {
    auto* label = new TLabel(parent, bounds, caption, font, clWindowColour);
    label->SetFontColor(ColorFromValue(clMaroon));
    return label;
}

} // namespace

void TfrmHelp::BuildLayout() {
    SetDesignBounds(146, 191, 594, 369);
    SetDesign(tr("Peliohjeet"), clWindowColour, DesignFont(kSans, 16));

    btnOk = new TButton(this, {216, 296, 137, 33}, tr("OK"));
    SetCancelButton(btnOk);
    BuildText();
    BuildPictures();
    BuildCaptions();

    // The button holds the focus whenever the window opens; Tab takes it to the rules and back.
    SetTabOrder({btnOk, Memo1});
    Memo1->setFocusPolicy(Qt::TabFocus); // which SetTabOrder makes strong
    btnOk->setFocus();
    OnShow = [this](TObject*) {
        btnOk->setFocus();
        Memo1->moveCursor(QTextCursor::Start);
    };
    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
}

void TfrmHelp::BuildText() {
    const QStringList lines = tr(kOhjeteksti).split(QLatin1Char('\n'));
    Memo1 = new TMemo(this, {16, 16, 281, 265}, lines);
    Memo1->setFont(DesignFont(kSans, 13));
    // Read line by line with a screen reader: the box takes the focus by Tab (never by the
    // mouse, which passes through it), its caret moves by the keys and nothing can be typed
    // into it.
    Memo1->setEnabled(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    Memo1->setTabChangesFocus(true);
    Memo1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Memo1->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TfrmHelp::BuildPictures() {
    for (const Cell& cell : kCells)
        this->*cell.image = PictureAt(this, cell.gridLeft + cell.column * kPitch,
                                      cell.gridTop + cell.row * kPitch, cell.picture);
    Image19 = PictureAt(this, 416, 40, "help-arrow");
    Image38 = PictureAt(this, 416, 176, "help-arrow");
}

void TfrmHelp::BuildCaptions() {
    const QFont clickFont = DesignFont(kSans, 19, true);
    Label1 = RedCaption(this, {328, 120, 62, 24}, tr("*Click*"), clickFont);
    Label2 = RedCaption(this, {328, 256, 62, 24}, tr("*Click*"), clickFont);
    lblX = RedCaption(this, {488, 152, 61, 97}, QStringLiteral("X"), DesignFont(kSerif, 85));
    Label3 = new TLabel(this, {456, 256, 128, 20}, tr("Laiton siirto (tyhjä)"),
                        DesignFont(kSans, 16), clWindowColour);
    // The designed sizes fit the designed faces; these labels fit their text in any face.
    for (TLabel* label : {Label1, Label2, lblX, Label3})
        label->AutoSize();
    // Wider in a found face, the caption under the X moves left to keep off the window's edge.
    constexpr int kReunaan = 8;
    Label3->move(std::min(Label3->x(), width() - kReunaan - Label3->width()), Label3->y());
    lblX->setAccessibleName(tr("Laiton siirto"));
}

void TfrmHelp::btnOkClick(TObject*) {
    Close();
}
