#pragma once

class TApplication;

// The program's title: the task-bar text and the caption of every message box.
inline constexpr char kOhjelmanNimi[] = "Hehkuvainen HurjaPomppeli -peli";

// Sets the title and icon, then creates the five windows hidden, in their fixed order,
// each into its global reference. The main window comes first, so its creation handler
// runs before the other windows exist.
void LuoIkkunat(TApplication& application);

// The whole program: start-up, the event loop, the end. Ignores its arguments and
// returns 0 in every case.
int HurjaPomppeli(int argc, char** argv);
