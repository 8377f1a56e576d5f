// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QCoreApplication>

class QPainter;

// The top ten of series: ten names and scores, best first.
class TfrmHighscore : public TForm {
    // The texts of the window, translated in its own context.
    Q_DECLARE_TR_FUNCTIONS(TfrmHighscore)

public:
    void BuildLayout() override;

    // Components, in the order of the layout.
    TPaintBox* pbNimilista = nullptr;
    TButton* btnOk = nullptr;

    // Event handlers.
    void Tulokset(TObject* Sender);
    void btnOkClick(TObject* Sender);

    // Tells screen readers the rows that the list shows now.
    void KerroRivit();

private:
    void MerkitseKohdistus(QPainter& canvas);
};

extern TFormRef<TfrmHighscore> frmHighscore;
