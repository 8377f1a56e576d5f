/*
 * Lays out the name prompt and ranks a score, showing the prompt when it makes the list.
 */
#include "scores/PomppeliNewscore.h"

#include "game/PomppeliMain.h"
#include "ui/platform/Colors.h"

TfrmNewscore* frmNewscore = nullptr;

void TfrmNewscore::BuildLayout() {
    SetDesignBounds(197, 37, 434, 242);
    SetDesign(QStringLiteral("Pääsit listalle!"), clWindowColour, DesignFont("MS Sans Serif", 11));
}

void TfrmPomppeli::TarkistaEnnatys() {
    if (Pisteet < ParhaatPisteet[9])
        return;
    Sija = 9;
    // An equal score is passed too: 50 against 90, 50, 40 stops at index 1.
    while (Sija > 0 && ParhaatPisteet[Sija - 1] <= Pisteet)
        --Sija;
    frmNewscore->Show();
}
