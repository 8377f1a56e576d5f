// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Image.h"

#include <QCoreApplication>

// The name that the name window suggests; a result entered without typing keeps it.
inline constexpr char kNimiAluksi[] = QT_TRANSLATE_NOOP("TfrmNewscore", "[Nimi]");

// Asks for the name of a series that made the top ten.
class TfrmNewscore : public TForm {
    // The texts of the window, translated in its own context.
    Q_DECLARE_TR_FUNCTIONS(TfrmNewscore)

public:
    void BuildLayout() override;

    // Components, in the order of the layout.
    TLabel* lblOtsake = nullptr;
    TImage* Image1 = nullptr;
    TLabel* lblNimi = nullptr;
    TLabel* lblScore = nullptr;
    TLabel* lblSija = nullptr;
    TEdit* edNimi = nullptr;
    TButton* btnOk = nullptr;

    // Event handlers.
    void Paivita(TObject* Sender);
    void btnOkClick(TObject* Sender);

    // Shows the result waiting for its name, the flow's EnnatysPisteet at its Sija.
    void NaytaTulos();

    // Enters the result waiting for its name into the flow's top ten, with the name that the
    // box holds now, as a row still to be saved; it is ranked again against the table as it
    // stands. OK does it, and so does a termination signal while the window is open.
    void KirjaaTulos();
};

extern TFormRef<TfrmNewscore> frmNewscore;
