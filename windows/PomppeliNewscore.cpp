// SPDX-License-Identifier: MIT
#include "windows/PomppeliNewscore.h"

#include "core/Cp1252.h"
#include "core/ScoreCodec.h"
#include "platform/Colors.h"
#include "windows/frmScores.h"
#include "windows/Nimet.h"
#include "windows/Pictures.h"
#include "windows/PomppeliMain.h"
#include "windows/Tyyli.h"

TFormRef<TfrmNewscore> frmNewscore;

namespace {

// The box takes what the score file keeps of a name: its bytes but the closing zero.
constexpr int kNimenPituus = score::kNameBytes - 1;

} // namespace

void TfrmNewscore::BuildLayout() {
    SetDesignBounds(197, 37, 434, 242);
    SetDesign(tr("Pääsit listalle!"), clWindowColour, DesignFont(kSans, 11));

    lblOtsake = new TLabel(this, {8, 8, 389, 23},
                           tr("Pääsit kuin pääsitkin listalle! Siis anna tietosi..."),
                           DesignFont(kSerif, 21), clWindowColour);
    Image1 = new TImage(this, {8, 56}, LoadPicture(QStringLiteral("portrait")));
    Image1->setAccessibleName(tr("Muotokuva"));
    const QFont captionFont = DesignFont(kSerif, 29, true);
    lblNimi = new TLabel(this, {136, 56, 71, 32}, tr("Nimi:"), captionFont, clWindowColour);
    lblScore = new TLabel(this, {136, 136, 77, 32}, tr("Tulos:"), captionFont, clWindowColour);
    lblSija = new TLabel(this, {296, 136, 58, 32}, tr("Sija:"), captionFont, clWindowColour);
    edNimi = new TEdit(this, {136, 88, 281, 32}, tr(kNimiAluksi), kNimenPituus);
    edNimi->setFont(DesignFont(kSans, 19));
    // The score file keeps names in Windows-1252: what cannot be kept is not typed in.
    edNimi->SetCharFilter([](char32_t merkki) {
        return merkki >= U' ' && cp1252::ToUnicode(cp1252::FromUnicode(merkki)) == merkki;
    });
    edNimi->setAccessibleName(tr("Nimi"));
    btnOk = new TButton(this, {216, 176, 137, 33}, tr("OK"));
    btnOk->setFont(DesignFont(kSans, 16));
    SetTabOrder({edNimi, btnOk});
    // Enter in the name box confirms the name, as OK does.
    SetDefaultButton(btnOk);
    // The labels take the width of their texts in the fonts found here, so none is cut off.
    for (TLabel* label : {lblOtsake, lblNimi, lblScore, lblSija})
        label->AutoSize();

    OnShow = [this](TObject* s) { Paivita(s); };
    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
}

void TfrmNewscore::Paivita(TObject*) {
    edNimi->setText(tr(kNimiAluksi));
    // Every showing starts like the first one: typing replaces the suggested name.
    edNimi->selectAll();
    edNimi->setFocus();
    NaytaTulos();
}

void TfrmNewscore::NaytaTulos() {
    const pelikulku::Pelikulku& kulku = frmPomppeli->Kulku;
    lblScore->SetCaption(tr("Tulos: %1").arg(kulku.EnnatysPisteet()));
    // Sija counts from 0; the player reads places as the list numbers them, from 1.
    lblSija->SetCaption(tr("Sija: %1").arg(kulku.Sija() + 1));
    // Read after the name box as the focus comes to it: what the name is entered for.
    edNimi->setAccessibleDescription(tr("%1, %2").arg(lblScore->Caption(), lblSija->Caption()));
}

void TfrmNewscore::btnOkClick(TObject*) {
    KirjaaTulos();
    Close();
    // Saved at once, so that a kill or a logout cannot lose the entry.
    frmPomppeli->TallennaTulokset();
    // The list may be open already; it must show the new row all the same.
    frmHighscore->pbNimilista->update();
    frmHighscore->Show();
}

void TfrmNewscore::KirjaaTulos() {
    frmPomppeli->Kulku.KirjaaEnnatys(Cp1252Bytes(edNimi->text()));
}
