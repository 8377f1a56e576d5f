// SPDX-License-Identifier: MIT
#include "core/ScoreLock.h"

#include "core/Posix.h"
#include "core/ScoreFile.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// How often a lock held by another game is tried again.
constexpr auto kRetryInterval = std::chrono::milliseconds(10);
// Each round either holds the lock or has found its lock file gone or cleared something from
// its name; this many rounds mean that something outside the game keeps at it.
constexpr int kMaxRounds = 100;

void CloseIfOpen(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

ScoreLock::ScoreLock(std::string scoreFilePath, Steps* steps)
    : scoreFile_(std::move(scoreFilePath)), steps_(steps) {}

ScoreLock::~ScoreLock() {
    Release();
}

bool ScoreLock::Acquire(int waitMs) {
    Release();
    const std::string target = score::FileBehindLinks(scoreFile_).value_or(scoreFile_);
    folder_ = DirectoryOf(target);
    lockFile_ = target + kLockFileSuffix;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    const Locking folderLock = TakeFolderLock(deadline);
    if (folderLock == Locking::Busy) {
        Release();
        return false;
    }
    const bool folderHeld = folderLock == Locking::Taken;
    for (int round = 0; round < kMaxRounds; ++round) {
        switch (OpenLockFile()) {
        case Opening::CannotBeMade:
            // Every game that may lock the folder does so before it looks for the lock file.
            if (folderHeld)
                return Held();
            Release();
            return false;
        case Opening::Odd:
            if (!folderHeld) {
                Release(); // only the folder's holder may clear the name
                return false;
            }
            if (steps_)
                steps_->BeforeClearing(lockFile_);
            if (!ClearOddObject())
                return Held();
            continue;
        case Opening::Opened:
            break;
        }
        switch (TakeLock(lockFileFd_, deadline)) {
        case Locking::Busy:
            Release();
            return false;
        case Locking::Unsupported:
            CloseIfOpen(lockFileFd_);
            if (folderHeld)
                return Held();
            Release();
            return false;
        case Locking::Taken:
            break;
        }
        // No game removes a lock file, but something else may have removed or replaced it
        // while this one waited: then the lock is on a file that no other game opens.
        if (LockFileStillNamed())
            return Held();
        CloseIfOpen(lockFileFd_);
    }
    Release();
    return false;
}

void ScoreLock::Release() {
    CloseIfOpen(lockFileFd_);
    CloseIfOpen(folderFd_);
    held_ = false;
}

bool ScoreLock::Held() {
    held_ = true;
    return true;
}

ScoreLock::Locking ScoreLock::TakeFolderLock(Clock::time_point deadline) {
    folderFd_ = OpenRetryingInterrupts(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd_ < 0)
        return Locking::Unsupported;
    const Locking locking = TakeLock(folderFd_, deadline);
    if (locking != Locking::Taken)
        CloseIfOpen(folderFd_);
    return locking;
}

ScoreLock::Opening ScoreLock::OpenLockFile() {
    // Never follows a link, and a FIFO under the name does not block the open. Opened for
    // writing where it may be: over NFS an exclusive lock needs that.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    lockFileFd_ = OpenRetryingInterrupts(lockFile_.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    if (lockFileFd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        lockFileFd_ = OpenRetryingInterrupts(lockFile_.c_str(), O_RDONLY | kFlags); // one there
    if (lockFileFd_ < 0) {
        switch (errno) {
        case ELOOP:  // a symbolic link
        case EISDIR: // a folder
        case ENXIO:  // a socket, or a device without its driver
            return Opening::Odd;
        default:
            return Opening::CannotBeMade;
        }
    }
    struct stat info {};
    if (::fstat(lockFileFd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        CloseIfOpen(lockFileFd_);
        return Opening::Odd;
    }
    return Opening::Opened;
}

// Only the holder of the folder's lock clears the name, and a game makes a lock file only
// where the name is free, so what is removed here is what was examined here. False when it
// stays (a folder that is not empty, a name that may not be removed).
bool ScoreLock::ClearOddObject() {
    struct stat info {};
    if (::lstat(lockFile_.c_str(), &info) != 0)
        return errno == ENOENT; // gone meanwhile: the next round makes the lock file
    if (S_ISREG(info.st_mode))
        return true; // made by something else meanwhile: the next round opens it
    const int removed =
        S_ISDIR(info.st_mode) ? ::rmdir(lockFile_.c_str()) : ::unlink(lockFile_.c_str());
    return removed == 0;
}

ScoreLock::Locking ScoreLock::TakeLock(int fd, Clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Locking::Taken;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return Locking::Unsupported; // a file system without locks, or a folder over NFS
        if (Clock::now() >= deadline)
            return Locking::Busy;
        std::this_thread::sleep_for(kRetryInterval);
    }
}

bool ScoreLock::LockFileStillNamed() const {
    struct stat opened {};
    struct stat named {};
    return ::fstat(lockFileFd_, &opened) == 0 && ::lstat(lockFile_.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
