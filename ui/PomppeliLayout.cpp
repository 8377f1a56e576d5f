// The main window's layout, and its handlers that are not play: the version box and "Ulos".
#include "game/PomppeliMain.h"

#include "ui/Pictures.h"
#include "ui/platform/Colors.h"
#include "ui/platform/Dialogs.h"

namespace {

const char kSans[] = "MS Sans Serif";
const char kSerif[] = "Times New Roman";

} // namespace

// Creates the controls first and connects their handlers last, because each connection is made
// through a control's pointer. Coordinates are design units inside the window, given as left, top,
// width and height.
void TfrmPomppeli::BuildLayout() {
    SetDesignBounds(187, 119, 581, 480);
    SetDesign(QStringLiteral("Hehkuvainen HurjaPomppeli -peli"), clWindowColour,
              DesignFont(kSans, 16));

    // The shape and its bevel share one rectangle, so a change to one must be made to the other.
    // The board starts 8 units inside it: 16 - 8 across and 80 - 72 down.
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
    // The two number labels start at "0" and keep their given width of 73; only the headings are
    // resized below.
    lblAika = new TLabel(this, {304, 16, 73, 42}, QStringLiteral("0"), labelFont, clPanelColour);
    // The headings never change; sized to their text in the font found here, none is cut off.
    lblOtsake1->AutoSize();
    lblOtsake2->AutoSize();

    // The buttons stand 56 units apart and are 41 high, which leaves gaps of 15.
    btnUusiPeli = new TButton(this, {400, 8, 161, 41}, QStringLiteral("Uusi pelisarja"));
    btnCustomPeli = new TButton(this, {400, 64, 161, 41}, QStringLiteral("Yksittäinen peli"));
    btnUlos = new TButton(this, {400, 288, 161, 41}, QStringLiteral("Ulos"));
    btnHelp = new TButton(this, {400, 232, 161, 41}, QStringLiteral("Apua"));
    btnHighscore = new TButton(this, {400, 176, 161, 41}, QStringLiteral("Parhaat pelisarjat"));
    btnAsetus = new TButton(this, {400, 120, 161, 41}, QStringLiteral("Asetukset"));
    // Differs from the order on screen: after the two play buttons the focus jumps to the lowest
    // button, then climbs through help and high scores to the settings.
    SetTabOrder({btnUusiPeli, btnCustomPeli, btnUlos, btnHelp, btnHighscore, btnAsetus});

    // TilePictures returns the tiles from value 0 upwards, so adding them in that order keeps a
    // tile's place in the list equal to its value.
    ilKivet = new TImageList(this);
    for (const QImage& tile : TilePictures())
        ilKivet->Add(tile);
    tmrAika = new TTimer(this, 1000);

    OnCreate = [this](TObject* s) { LuukutJo(s); };
    // The action is passed on by reference, so Tallenna can change what the close will do.
    OnClose = [this](TObject* s, TCloseAction& a) { Tallenna(s, a); };
    imLauta->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState k, int x, int y) {
        NapautaLautaa(s, b, k, x, y);
    };
    imLauta->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState k, int x, int y) {
        Vapauta(s, b, k, x, y);
    };
    // The small icon picture serves as the button for the version box.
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
    // Leaves by closing the main window instead of stopping the event loop directly.
    frmPomppeli->Close();
}
