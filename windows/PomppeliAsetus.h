// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QCoreApplication>

// The settings of a single game. The window keeps no copy of them: it takes the flow's
// settings into its controls each time it is shown and hands every change to the flow at
// once. OK only closes it.
class TfrmAsetus : public TForm {
    // The texts of the window, translated in its own context.
    Q_DECLARE_TR_FUNCTIONS(TfrmAsetus)

public:
    void BuildLayout() override;

    // Components.
    TCheckBox* cbAikaraja = nullptr;
    TLabel* lblOtsake1 = nullptr;
    TLabel* lblOtsake2 = nullptr;
    TLabel* lblOtsake3 = nullptr;
    TLabel* lblAika = nullptr;
    TLabel* lblTaso = nullptr;
    TLabel* lblLisaaika = nullptr;
    TScrollBar* scrlAika = nullptr;
    TScrollBar* scrlTaso = nullptr;
    TScrollBar* scrlLisaaika = nullptr;
    TBevel* Bevel1 = nullptr;
    TBevel* Bevel2 = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TButton* btnOk = nullptr;

    // Event handlers.
    void Ota(TObject* Sender);
    void MuutaTaso(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void MuutaAika(TObject* Sender);
    void MuutaLisaaika(TObject* Sender);
    void Varmista(TObject* Sender);
    void AnnaPelata(TObject* Sender, TCloseAction& Action);
};

extern TFormRef<TfrmAsetus> frmAsetus;
