// SPDX-License-Identifier: MIT
// Where the game keeps its score file, and its load and save with other games perhaps
// running at the same time.
#pragma once

#include "core/ScoreFile.h"
#include "core/Yhdistys.h"

#include <optional>
#include <QString>

namespace tulostiedosto {

// How long a save waits for the lock that another game holds: a save takes milliseconds, and
// a lock held longer belongs to a game that hangs.
inline constexpr int kLockWaitMs = 5000;
inline int lockWaitMs = kLockWaitMs; // tests shorten it

// The game's own folder in the player's data folder.
inline constexpr char kFolderName[] = "hurjapomppeli";
// The data folder below the home folder where XDG_DATA_HOME names none.
inline constexpr char kDefaultDataHome[] = ".local/share";

// The player's data folder, $XDG_DATA_HOME/hurjapomppeli (by default
// ~/.local/share/hurjapomppeli). A relative XDG_DATA_HOME or HOME is ignored, as the
// base-directory convention asks; without HOME the home folder is taken from the password
// database. Empty when no folder can be named. Made at the first save, or by Load when it
// brings in an earlier version's file. The loads and saves use the path's bytes as the
// environment gives them, also where they are not UTF-8, and leave ".." to the file system;
// this is that path as text.
QString DataFolder();

// "Pomppeli.scr" in the data folder.
QString FilePath();

// Reads the score file. When the data folder holds none yet and the working folder holds one
// (where earlier versions kept it), that one is copied in, under the lock and only if no
// other game has saved a file meanwhile, and left where it was. `calls` make the copy's
// system calls.
score::FileContent Load();
score::FileContent Load(score::SaveSystemCalls& calls);

// What a save leaves. `inFile`: what the file holds now, this game's changes merged in;
// nullopt when they are not in it (the file could not be read or written and stays as it
// was). `ok`: the save succeeded. A write that reported a failure after its bytes were in the
// file (a flush that failed) leaves `inFile` set and `ok` false: the game's changes are in the
// file and must not be merged in again, but whether they reached the disk is not known.
struct SaveResult {
    std::optional<yhdistys::Tulokset> inFile;
    bool ok = false;
};

// One save: takes the lock beside the file, reads the file again, merges this game's
// changes into it, writes it and lets go of the lock. Where no file is there yet, the game's
// own table and settings are written. `calls` make the write's system calls.
SaveResult Save(const yhdistys::Tulokset& game, const yhdistys::Muutokset& changes);
SaveResult Save(const yhdistys::Tulokset& game, const yhdistys::Muutokset& changes,
                score::SaveSystemCalls& calls);

// What a save would write now, without writing it: the file read again under the lock, with
// this game's changes merged in (its own results where there is no file). nullopt when the
// file cannot be read.
std::optional<yhdistys::Tulokset> ReadMerged(const yhdistys::Tulokset& game,
                                             const yhdistys::Muutokset& changes);

} // namespace tulostiedosto
