/*
 * Gives the settings window its bounds, caption and font, and opens it from the main window, where
 * btnCustomPeli is disabled first.
 */
#include "ui/PomppeliAsetus.h"

#include "game/PomppeliMain.h"
#include "ui/platform/Colors.h"

TfrmAsetus* frmAsetus = nullptr;

void TfrmAsetus::BuildLayout() {
    SetDesignBounds(206, 111, 359, 339);
    SetDesign(QStringLiteral("Yksittäisen pelin asetukset"), clWindowColour,
              DesignFont("Times New Roman", 19));
}

void TfrmPomppeli::btnAsetusClick(TObject*) {
    btnCustomPeli->setEnabled(false);
    frmAsetus->Show();
}
