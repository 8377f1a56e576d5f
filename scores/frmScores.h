#pragma once

#include "ui/platform/Controls.h"
#include "ui/platform/Form.h"

// The top ten of series: ten names and scores, best first.
class TfrmHighscore : public TForm {
public:
    void BuildLayout() override;
};

extern TfrmHighscore* frmHighscore;
