// SPDX-License-Identifier: MIT
// The lock that games saving into one score file take in turn. Every game locks the same
// objects, whatever it finds under the lock's name, so two saves never run at once:
//  - the folder of the score file (flock on the folder itself), taken first by every game that
//    may open that folder; and
//  - the lock file "Pomppeli.scr.lock" beside the score file (flock on it, opened for writing
//    where it may be, as an exclusive lock over NFS needs), made by the first save and never
//    removed, so every game that opens it opens the one file.
// Something else under the lock file's name (a folder, a link, a FIFO, a socket) is cleared
// only while the folder's lock is held, by the game that examined it; where it cannot be
// cleared, or no lock file can be made, the folder's lock alone guards the save. Where neither
// lock can be had, the save does not go on. Operating-system locks: the kernel lets go of them
// when their holder ends, however it ends.
#pragma once

#include <chrono>
#include <string>

class ScoreLock {
public:
    // The lock file's name is the score file's with this behind it.
    static constexpr char kLockFileSuffix[] = ".lock";

    // The points of Acquire that a test may stop at, to make an order of two games certain.
    class Steps {
    public:
        virtual ~Steps() = default;
        // With the folder's lock held, before what stands under the lock file's name (not a
        // regular file) is cleared.
        virtual void BeforeClearing(const std::string& lockFile) { (void)lockFile; }
    };

    // The lock of the score file at `scoreFilePath`, beside the file that a save writes (the
    // one that symbolic links at `scoreFilePath` lead to), so that games reaching one file
    // through different links take one lock.
    explicit ScoreLock(std::string scoreFilePath, Steps* steps = nullptr);
    ~ScoreLock(); // lets go
    ScoreLock(const ScoreLock&) = delete;
    ScoreLock& operator=(const ScoreLock&) = delete;

    // Waits at most `waitMs` milliseconds for the lock. True when it is held:
    //  - The folder's lock is taken first, where the folder can be opened and locked.
    //  - A lock file that is not there is made; it stays when the lock is let go.
    //  - Something else under its name is removed (a link is never followed) while the folder's
    //    lock is held. A folder under the name that is not empty is left, and the folder's
    //    lock alone is the lock, as it is where no lock file can be made or opened.
    // False when another process holds the lock all that time, and when mutual exclusion
    // cannot be had: neither the folder's lock nor a lock file (something under its name that
    // only the folder's lock may clear, where that lock cannot be taken).
    bool Acquire(int waitMs);

    // Lets go of the lock; the destructor does it too.
    void Release();

private:
    enum class Locking { Taken, Busy, Unsupported };
    enum class Opening { Opened, Odd, CannotBeMade };
    Locking TakeFolderLock(std::chrono::steady_clock::time_point deadline);
    Opening OpenLockFile();
    bool ClearOddObject();
    static Locking TakeLock(int fd, std::chrono::steady_clock::time_point deadline);
    bool LockFileStillNamed() const;
    bool Held(); // marks the lock held; true

    std::string scoreFile_;
    Steps* steps_;
    std::string folder_;    // the folder of the file that a save writes, at the last Acquire
    std::string lockFile_;  // the lock file beside that file
    int folderFd_ = -1;     // open on folder_ while its lock is held
    int lockFileFd_ = -1;   // open on lockFile_ while it is locked or being waited for
    bool held_ = false;
};
