// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

// The light palette in which every window, box, menu and tool tip of the program is drawn,
// whatever colour scheme the desktop has: the windows are designed light, so their texts take
// the palette's dark text colours along with its light backgrounds, and a dark or
// high-contrast desktop leaves them as readable as a light one. It is Qt's own light palette,
// except that disabled texts are a mid grey, readable yet plainly unlike enabled ones, and the
// selection's blue is darker, so that white text on it reads as well as black on white does.
// Every role of every colour group is set, so nothing of the desktop's palette shows through.
QPalette LightPalette();

// The light palette on a window colour of its own.
QPalette LightPalette(const QColor& window);
