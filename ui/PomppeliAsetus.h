#pragma once

#include "ui/platform/Controls.h"
#include "ui/platform/Form.h"

// The settings of a single game, written into the main window at every change.
class TfrmAsetus : public TForm {
public:
    void BuildLayout() override;
};

extern TfrmAsetus* frmAsetus;
