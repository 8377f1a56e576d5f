// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

// Colours as 24-bit values with blue in the high byte and red in the low one, the way the
// window designs give them.
inline QColor ColorFromValue(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

constexpr int clBlack = 0;
constexpr int clGray = 8421504; // (128, 128, 128)
constexpr int clMaroon = 128;   // (128, 0, 0)

// The windows' text colour: that of their light palette (see LightPalette), whatever the
// desktop's colour scheme.
QColor WindowTextColor();
