// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

// The width of a box that shows `title` whole in its title bar on the given Qt platform (as
// QGuiApplication::platformName() names it), frame excluded: the title in the desktop's title
// font, bold as most window managers draw it, with room for the close box and the bar's
// margins; on Wayland also as the title bar that Qt draws itself needs it.
int TitleBarWidth(const QString& title, const QString& platformName);

// The font of the text and the button of every box from now on; without it, the
// application's font.
void SetMessageFont(const QFont& font);

// A modal box with one OK button and the application title as its caption, centred on the
// screen, wide enough for its whole caption, with a close box but no minimise or maximise
// button, in the light palette (see LightPalette). It returns when the player dismisses it,
// by OK, Enter, Escape or the close box. While it is open the program's other windows take
// no input, but timers keep ticking and windows keep repainting.
void ShowMessage(const QString& text);

// The same box with an error icon, for a failure that escaped a handler. A full stop is
// appended to the message.
void ShowErrorBox(const QString& message);

// From now on every box, the ones open now included, closes by itself after `ms`
// milliseconds, as if OK were pressed: for a program that is ending with nobody perhaps there
// to answer. 0 lets them wait for the player again.
void LimitMessageWaits(int ms);

// Closes every box that is open now, as if OK were pressed.
void CloseMessageBoxes();
