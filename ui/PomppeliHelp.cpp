/*
 * Gives the help window its bounds, caption and font, and shows it from the main window.
 */
#include "ui/PomppeliHelp.h"

#include "game/PomppeliMain.h"
#include "ui/platform/Colors.h"

TfrmHelp* frmHelp = nullptr;

void TfrmHelp::BuildLayout() {
    SetDesignBounds(146, 191, 594, 369);
    SetDesign(QStringLiteral("Peliohjeet"), clWindowColour, DesignFont("MS Sans Serif", 16));
}

void TfrmPomppeli::btnHelpClick(TObject*) { frmHelp->Show(); }
