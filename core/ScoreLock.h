// SPDX-License-Identifier: MIT
// The lock that games saving into one score file take in turn. It is an operating-system lock
// (flock) on a lock file beside the score file, so the kernel lets go of it when its holder
// ends, however it ends: a lock file that no live process holds is free, whatever it holds
// or however old it is.
#pragma once

#include <chrono>
#include <string>

class ScoreLock {
public:
    // The lock file's name is the score file's with this behind it.
    static constexpr char kLockFileSuffix[] = ".lock";

    // The lock of the score file at `scoreFilePath`: the file ".lock" (kLockFileSuffix) beside
    // the file that a save writes, that is beside the file that symbolic links at
    // `scoreFilePath` lead to, so that games reaching one file through different links take
    // one lock.
    explicit ScoreLock(std::string scoreFilePath);
    ~ScoreLock(); // lets go
    ScoreLock(const ScoreLock&) = delete;
    ScoreLock& operator=(const ScoreLock&) = delete;

    // Waits at most `waitMs` milliseconds for the lock. True when it is held:
    //  - A lock file that is not there is made, and removed again when the lock is let go.
    //  - A folder or a symbolic link under the lock file's name was left by something else:
    //    an empty folder and a link are removed (a link is never followed).
    //  - A socket under the name is removed too.
    //  - Where no lock file can be had (a folder without write permission, a folder under the
    //    name that is not empty, anything else that cannot be opened), the score file itself
    //    carries the lock, as it does for every game in that folder; where there is no score
    //    file yet, its folder does. Only where neither can be opened is there nothing to
    //    guard, and the lock counts as held.
    // False when another process holds the lock all that time, or when something under its
    // name keeps coming back.
    bool Acquire(int waitMs);

    // Lets go of the lock; the destructor does it too.
    void Release();

private:
    enum class Opening { Opened, Removed, NoLockFile };
    Opening OpenLockFile();
    bool OpenScoreFile();
    bool OpenFolder();
    bool WaitForLock(std::chrono::steady_clock::time_point deadline);
    bool StillSameFile() const;

    std::string scoreFile_;
    std::string target_;       // scoreFile_ with its links followed, at the last Acquire
    std::string lockedPath_;   // the file that carries the lock
    int fd_ = -1;              // open on lockedPath_ while the lock is held or being waited for
    bool ownLockFile_ = false; // the lock file was made for the lock: removed when let go
    bool held_ = false;
};
