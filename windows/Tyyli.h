// SPDX-License-Identifier: MIT
// The look that the five windows share: the design's two font faces and its two colours.
#pragma once

#include <QFont>

// Faces as the designs name them; DesignFont finds stand-ins where they are missing.
inline constexpr char kSans[] = "MS Sans Serif";
inline constexpr char kSerif[] = "Times New Roman";

// A font given by its character height in pixels (the em height, without leading). It names
// the designed face; where that face is not installed, a stand-in of about its widths is named
// first (see families()).
QFont DesignFont(const char* family, int characterHeight, bool bold = false);

// Colours as 24-bit values, blue in the high byte (see ColorFromValue).
constexpr int clWindowColour = 12298922; // (170, 170, 187), every window's background
constexpr int clPanelColour = 12294553;  // (153, 153, 187), panels and the labels on them
