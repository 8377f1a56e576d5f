// SPDX-License-Identifier: MIT
#include "windows/frmScores.h"

#include "platform/Accessibility.h"
#include "platform/Colors.h"
#include "windows/Nimet.h"
#include "windows/PomppeliMain.h"
#include "windows/Tyyli.h"

#include <QPainter>

TFormRef<TfrmHighscore> frmHighscore;

namespace {

// The list is lettered at 14 points. Every other font of the program is given in pixels at
// the design's 96 pixels per inch, so this one is too: 14 * 96 / 72 rounded, 19 pixels.
constexpr int kRiviFonttiPikseleina = (14 * 96 + 36) / 72;
constexpr int kRivinKorkeus = 30;
constexpr int kPisteidenX = 320;
// The room left between the widest name and its score.
constexpr int kNimenVali = 8;

// Draws a text with its top-left corner at (x, y).
void Kirjoita(QPainter& canvas, int x, int y, const QString& text) {
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    canvas.drawText(QRect(x, y, 0, 0), kFlags, text);
}

// What a screen reader reads of a row of the list: its rank from 1, the name and the score.
QString RivinNimi(int rivi, int) {
    const pelikulku::Pelikulku& kulku = frmPomppeli->Kulku;
    // The buffers are gone once the main window has saved them on its way out.
    const QString nimi =
        kulku.ParhaatNimet()[rivi] ? score::NameText(*kulku.ParhaatNimet()[rivi]) : QString();
    // One arg() for all three, so that a "%1" in a name is read as it is written.
    return TfrmHighscore::tr("%1. %2, %3")
        .arg(QString::number(rivi + 1), nimi, QString::number(kulku.ParhaatPisteet()[rivi]));
}

} // namespace

void TfrmHighscore::BuildLayout() {
    SetDesignBounds(206, 145, 435, 400);
    SetDesign(tr("Parhaat pelisarjat"), clWindowColour, DesignFont(kSans, 11));

    pbNimilista = new TPaintBox(this, {16, 16, 393, 297});
    btnOk = new TButton(this, {144, 328, 137, 33}, tr("OK"));
    btnOk->setFont(DesignFont(kSans, 16));
    // The list takes the focus by Tab, after OK, so its rows can be read one by one; OK holds
    // the focus at first.
    SetTabOrder({btnOk, pbNimilista});
    btnOk->setFocus();
    SetCancelButton(btnOk);

    pbNimilista->setAccessibleName(tr("Parhaat pelisarjat"));
    SetAccessibleList(pbNimilista, {score::kRows, 1, RivinNimi, nullptr});
    pbNimilista->OnPaint = [this](TObject* s) { Tulokset(s); };
    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
}

void TfrmHighscore::Tulokset(TObject*) {
    QPainter& canvas = pbNimilista->Canvas();
    const pelikulku::Pelikulku& kulku = frmPomppeli->Kulku;
    QFont font = canvas.font();
    font.setPixelSize(kRiviFonttiPikseleina);
    canvas.setFont(font);
    const QFontMetrics mitat(font);
    for (int i = 0; i < score::kRows; ++i) {
        // The buffers are gone once the main window has saved them on its way out. A name too
        // wide for its column is cut short with an ellipsis, clear of its score.
        if (kulku.ParhaatNimet()[i])
            Kirjoita(canvas, 0, kRivinKorkeus * i,
                     mitat.elidedText(score::NameText(*kulku.ParhaatNimet()[i]), Qt::ElideRight,
                                      kPisteidenX - kNimenVali));
        Kirjoita(canvas, kPisteidenX, kRivinKorkeus * i,
                 QString::number(kulku.ParhaatPisteet()[i]));
    }
    MerkitseKohdistus(canvas);
}

// The row that the keyboard is on wears the focus ring while the list has the focus.
void TfrmHighscore::MerkitseKohdistus(QPainter& canvas) {
    const TPaintBox& lista = *pbNimilista;
    const int rivi = AccessibleCurrentPart(&lista);
    if (!lista.hasFocus() || rivi < 0)
        return;
    const QRect alue =
        QRect(0, kRivinKorkeus * rivi, lista.width(), kRivinKorkeus).intersected(lista.rect());
    DrawFocusRing(canvas, alue,
                  FocusRingColour(lista.palette(), lista.palette().color(QPalette::Window)));
}

void TfrmHighscore::KerroRivit(const std::vector<int>& rivit) {
    pbNimilista->update();
    TellAccessiblePartsChanged(pbNimilista, rivit, {});
}

void TfrmHighscore::btnOkClick(TObject*) {
    Close();
}
