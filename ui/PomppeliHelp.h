#pragma once

#include "ui/platform/Controls.h"
#include "ui/platform/Form.h"

// The rules of the game, in words and in two pictures.
class TfrmHelp : public TForm {
public:
    void BuildLayout() override;
};

extern TfrmHelp* frmHelp;
