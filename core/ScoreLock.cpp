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
// Each round either holds the lock or has removed something that stood in its way; this
// many rounds mean that something keeps coming back.
constexpr int kMaxRounds = 100;

} // namespace

ScoreLock::ScoreLock(std::string scoreFilePath) : scoreFile_(std::move(scoreFilePath)) {}

ScoreLock::~ScoreLock() {
    Release();
}

bool ScoreLock::Acquire(int waitMs) {
    Release();
    target_ = score::FileBehindLinks(scoreFile_).value_or(scoreFile_);
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (int round = 0; round < kMaxRounds; ++round) {
        switch (OpenLockFile()) {
        case Opening::Opened:
            break;
        case Opening::Removed:
            continue;
        case Opening::NoLockFile:
            // Every game that finds the lock's name unusable locks the same thing in its
            // stead: the score file, or where there is none yet its folder.
            if (!OpenScoreFile() && !OpenFolder()) {
                held_ = true; // nothing there that a lock could guard
                return true;
            }
            break;
        }
        if (!WaitForLock(deadline)) {
            Release();
            return false;
        }
        // The holder before may have removed or replaced the file while this one waited:
        // then the lock is on a file that no other game will open again.
        if (StillSameFile()) {
            held_ = true;
            return true;
        }
        Release();
    }
    return false;
}

void ScoreLock::Release() {
    if (fd_ >= 0) {
        // Removed while still locked, so that a game waiting for it sees that it is gone.
        if (held_ && ownLockFile_)
            ::unlink(lockedPath_.c_str());
        ::close(fd_);
        fd_ = -1;
    }
    held_ = false;
    ownLockFile_ = false;
}

ScoreLock::Opening ScoreLock::OpenLockFile() {
    lockedPath_ = target_ + kLockFileSuffix;
    // Never follows a link, and a FIFO under the name does not block the open. Opened for
    // writing where it may be: over NFS an exclusive lock needs that.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK;
    fd_ = OpenRetryingInterrupts(lockedPath_.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const int cause = errno;
        fd_ = OpenRetryingInterrupts(lockedPath_.c_str(), O_RDONLY | kFlags); // one that is there
        if (fd_ < 0 && errno == ENOENT)
            errno = cause;
    }
    if (fd_ < 0) {
        switch (errno) {
        case ELOOP: // a symbolic link
            return ::unlink(lockedPath_.c_str()) == 0 ? Opening::Removed : Opening::NoLockFile;
        case EISDIR:
            return ::rmdir(lockedPath_.c_str()) == 0 ? Opening::Removed : Opening::NoLockFile;
        case ENXIO: // a socket, or a device without its driver
            return ::unlink(lockedPath_.c_str()) == 0 ? Opening::Removed : Opening::NoLockFile;
        default:
            return Opening::NoLockFile;
        }
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return ::unlink(lockedPath_.c_str()) == 0 ? Opening::Removed : Opening::NoLockFile;
    }
    ownLockFile_ = true;
    return Opening::Opened;
}

bool ScoreLock::OpenScoreFile() {
    lockedPath_ = target_;
    ownLockFile_ = false;
    // Written to where it may be, as over NFS an exclusive lock needs; only opened here.
    for (const int mode : {O_RDWR, O_RDONLY, O_WRONLY}) {
        fd_ = OpenRetryingInterrupts(lockedPath_.c_str(), mode | O_NONBLOCK);
        if (fd_ >= 0 || errno == ENOENT)
            break;
    }
    return fd_ >= 0;
}

bool ScoreLock::OpenFolder() {
    const auto slash = target_.rfind('/');
    lockedPath_ = slash == std::string::npos ? "." : target_.substr(0, slash == 0 ? 1 : slash);
    ownLockFile_ = false;
    fd_ = OpenRetryingInterrupts(lockedPath_.c_str(), O_RDONLY | O_DIRECTORY);
    return fd_ >= 0;
}

bool ScoreLock::WaitForLock(Clock::time_point deadline) {
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kRetryInterval);
    }
}

bool ScoreLock::StillSameFile() const {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd_, &opened) == 0 && ::stat(lockedPath_.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
