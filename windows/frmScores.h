// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QCoreApplication>
#include <vector>

class QPainter;

// The top ten of series ("Parhaat pelisarjat"): ten names and scores, best first. The unit
// is frmScores, the window frmHighscore.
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

    // These rows read otherwise now: they are drawn again and told to screen readers.
    void KerroRivit(const std::vector<int>& rivit);

private:
    void MerkitseKohdistus(QPainter& canvas);
};

extern TFormRef<TfrmHighscore> frmHighscore;
