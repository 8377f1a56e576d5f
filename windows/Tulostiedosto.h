// SPDX-License-Identifier: MIT
// Where the game keeps its score file, and its load and save with other games perhaps
// running at the same time.
#pragma once

#include "core/ScoreFile.h"
#include "core/Yhdistys.h"

#include <optional>
#include <QString>

namespace tulostiedosto {

// The player's data folder, $XDG_DATA_HOME/hurjapomppeli (by default
// ~/.local/share/hurjapomppeli): the application's data location. Made at the first save.
QString Kansio();

// "Pomppeli.scr" in the data folder.
QString Polku();

// Reads the score file. When the data folder holds none yet and the working folder holds one
// (where earlier versions kept it), that one is copied in and left where it was.
score::FileContent Lataa();

// One save: takes the lock beside the file (a stale one is taken over), reads the file
// again, merges this game's changes into it, writes it and lets go of the lock. Where no
// file is there yet, the game's own table and settings are written. Returns what was
// written; nullopt when the file could not be read or written, which then stays as it was.
std::optional<yhdistys::Tulokset> Tallenna(const yhdistys::Tulokset& pelin,
                                           const yhdistys::Muutokset& muutokset);

} // namespace tulostiedosto
