// SPDX-License-Identifier: MIT
#include "platform/Colors.h"

#include "platform/Palette.h"

// Looks the text colour up in LightPalette() at each call, keeping no copy here.
QColor WindowTextColor() {
    return LightPalette().color(QPalette::WindowText);
}
