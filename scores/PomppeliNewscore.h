#pragma once

#include "ui/platform/Controls.h"
#include "ui/platform/Form.h"

// Asks for the name of a series that made the top ten.
class TfrmNewscore : public TForm {
public:
    void BuildLayout() override;
};

extern TfrmNewscore* frmNewscore;
