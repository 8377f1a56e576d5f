// SPDX-License-Identifier: MIT
#pragma once

class TApplication;

// The program's title: the task-bar text and the caption of every message box.
inline constexpr char kOhjelmanNimi[] = "Hehkuvainen HurjaPomppeli -peli";

// The name of the installed desktop entry, without ".desktop" (also the name of the installed
// icon). The windows carry it, so the desktop groups them under the entry's icon.
inline constexpr char kDesktopEntry[] = "fi.hurjapomppeli.HurjaPomppeli";

// The window class of every window (X11 WM_CLASS), also named in the desktop entry.
inline constexpr char kWindowClass[] = "hurjapomppeli";

// Sets the title, the icon and the desktop identity, then creates the five windows hidden,
// in their fixed order, each into its global reference. The main window comes first, so its
// creation handler runs before the other windows exist.
void LuoIkkunat(TApplication& application);

// The whole program: start-up, the event loop, the end. Ignores its arguments and
// returns 0 in every case.
int HurjaPomppeli(int argc, char** argv);
