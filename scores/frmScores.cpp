/*
 * Gives the top-ten window its bounds, title and font, and shows it from a click handler of the
 * main form.
 */
#include "scores/frmScores.h"

#include "game/PomppeliMain.h"
#include "ui/platform/Colors.h"

TfrmHighscore* frmHighscore = nullptr;

void TfrmHighscore::BuildLayout() {
    SetDesignBounds(206, 145, 435, 400);
    SetDesign(QStringLiteral("Parhaat pelisarjat"), clWindowColour, DesignFont("MS Sans Serif", 11));
}

void TfrmPomppeli::btnHighscoreClick(TObject*) { frmHighscore->Show(); }
