// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Image.h"

#include <QCoreApplication>

// The rules of the game, in words and in two pictures: a legal tap and what it does, and an
// illegal one. Nothing in it changes: each opening puts the focus on OK and the rules' caret
// at their start, and OK closes it.
class TfrmHelp : public TForm {
    // The texts of the window, translated in its own context.
    Q_DECLARE_TR_FUNCTIONS(TfrmHelp)

public:
    void BuildLayout() override;

    // Components, in the order of the layout.
    TButton* btnOk = nullptr;
    TMemo* Memo1 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TImage* Image7 = nullptr;
    TImage* Image8 = nullptr;
    TImage* Image9 = nullptr;
    TImage* Image10 = nullptr;
    TImage* Image11 = nullptr;
    TImage* Image12 = nullptr;
    TImage* Image13 = nullptr;
    TImage* Image14 = nullptr;
    TImage* Image15 = nullptr;
    TImage* Image16 = nullptr;
    TImage* Image17 = nullptr;
    TImage* Image18 = nullptr;
    TLabel* Label1 = nullptr;
    TImage* Image19 = nullptr;
    TImage* Image20 = nullptr;
    TImage* Image21 = nullptr;
    TImage* Image22 = nullptr;
    TImage* Image23 = nullptr;
    TImage* Image24 = nullptr;
    TImage* Image25 = nullptr;
    TImage* Image26 = nullptr;
    TImage* Image27 = nullptr;
    TImage* Image28 = nullptr;
    TLabel* Label2 = nullptr;
    TImage* Image38 = nullptr; // the design's numbering jumps from Image28 to Image38
    TLabel* lblX = nullptr;
    TLabel* Label3 = nullptr;

    // Event handlers.
    void btnOkClick(TObject* Sender);

private:
    void BuildText();
    void BuildPictures();
    void BuildCaptions();
};

extern TFormRef<TfrmHelp> frmHelp;
