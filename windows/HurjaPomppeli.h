// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class TApplication;

// The program's title: the task-bar text and the caption of every message box. It is the game's
// name, the same in every language, as in the desktop entry.
inline constexpr char kOhjelmanNimi[] = "Hehkuvainen HurjaPomppeli -peli";

// The name of the installed desktop entry, without ".desktop" (also the name of the installed
// icon). The windows carry it, so the desktop groups them under the entry's icon.
inline constexpr char kDesktopEntry[] = "fi.hurjapomppeli.HurjaPomppeli";

// The window class of every window (X11 WM_CLASS), also named in the desktop entry.
inline constexpr char kWindowClass[] = "hurjapomppeli";

// The language of the game's texts as written in the code.
inline constexpr char kLahdekieli[] = "fi";

// The language the game speaks: the first of the desktop's (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG, as QLocale::uiLanguages() gives them) that it has a translation for or is written in;
// Finnish where none is, and in the C or POSIX locale.
QString PelinKieli();

// Installs the translations of `kieli` for the game's texts and for Qt's own.
void AsetaKieli(TApplication& application, const QString& kieli);

// Sets the language (PelinKieli), the title, the icon and the desktop identity, then creates
// the five windows hidden, in their fixed order, each into its global reference. The main
// window comes first, so its creation handler runs before the other windows exist.
void LuoIkkunat(TApplication& application);

// How long a box waits for a player once a signal has asked the program to end: nobody may
// be there to answer it, and a logout waits only so long before it kills what is left.
inline constexpr int kViestinOdotusLopussaMs = 10000;

// What a termination signal does (SIGTERM, SIGINT, SIGHUP: a logout, Ctrl+C, a closed
// terminal): it closes the main window as its close box does, so the close saves; a result
// that the name window holds open is entered first, with the name in its box. From then
// on no message box waits for the player longer than kViestinOdotusLopussaMs. A signal that
// comes while the close shows that its save failed tries the save once more and closes the
// box, so the program ends.
void Lopetussignaali();

// The whole program: start-up, the event loop, the end. The game takes no arguments of its
// own (Qt reads its own, such as -platform, from them) and returns 0 in every case.
int HurjaPomppeli(int argc, char** argv);
