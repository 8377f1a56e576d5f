// SPDX-License-Identifier: MIT
#include "core/ScoreFile.h"

#include "core/Posix.h"
#include "core/ScoreCodec.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace score {

namespace {

constexpr int kTemporaryNameAttempts = 100;
constexpr int kMaxLinksFollowed = 40; // as the kernel allows in one path

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPathFor(const std::string& path, int attempt) {
    return DirectoryOf(path) + "/" + TemporaryNamePrefix(BaseNameOf(path)) + ThisHost() + "-" +
           std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

// The decimal digits of `text` from `begin` to `end`; nullopt when there are none, another
// character stands among them or they are too many for a process number.
std::optional<pid_t> Digits(const std::string& text, std::size_t begin, std::size_t end) {
    if (begin >= end)
        return std::nullopt;
    pid_t number = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9' || number > (std::numeric_limits<pid_t>::max() - 9) / 10)
            return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// Reads up to `limit` + 1 bytes, so that a caller can tell a file over the limit. False on a
// read error.
bool ReadAtMost(int fd, std::size_t limit, std::string& bytes) {
    std::vector<char> buffer(limit + 1);
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.assign(buffer.data(), got);
    return true;
}

bool WriteAll(SaveSystemCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = calls.Write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. Best effort: the new file is already in place, and a
// failure here cannot be undone.
void SyncDirectory(SaveSystemCalls& calls, const std::string& directory) {
    const int fd = calls.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    calls.Fsync(fd);
    calls.Close(fd);
}

// The process number in the name of a temporary file of `baseName` that a save on this
// machine made, ".<baseName>.tmp-<host>-<pid>-<n>"; 0 for any other name. Process numbers
// of other machines (a home folder shared over the network) say nothing here.
pid_t TemporaryFileOwner(const std::string& name, const std::string& baseName) {
    const std::string prefix = TemporaryNamePrefix(baseName) + ThisHost() + "-";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const auto dash = name.find('-', prefix.size());
    if (dash == std::string::npos || !Digits(name, dash + 1, name.size()))
        return 0;
    return Digits(name, prefix.size(), dash).value_or(0);
}

// Removes the temporary files that saves killed before their rename left beside `path`:
// those whose process has ended. One of a running process may be a save in progress.
void RemoveStrayTemporaryFiles(const std::string& path) {
    DIR* folder = ::opendir(DirectoryOf(path).c_str());
    if (!folder)
        return;
    const std::string baseName = BaseNameOf(path);
    ProcessLooks looks;
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t owner = TemporaryFileOwner(entry->d_name, baseName);
        if (owner > 0 && owner != ::getpid() && ProcessHasEnded(owner, looks))
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// What stands at the file to be replaced.
struct Existing {
    bool exists = false;
    struct stat info {};
};

// False when the file must not be replaced: not a regular file, or not writable by this
// process (its effective user, as a write would be checked).
bool LookAt(const std::string& path, Existing& existing) {
    if (::lstat(path.c_str(), &existing.info) != 0)
        return errno == ENOENT;
    existing.exists = true;
    if (!S_ISREG(existing.info.st_mode)) {
        errno = S_ISDIR(existing.info.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Creates a temporary file that did not exist before, so that a stray file of an earlier,
// interrupted save, or a link planted under its name, is never written into.
int CreateTemporaryFile(SaveSystemCalls& calls, const std::string& path, mode_t mode,
                        std::string& tempPath) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        tempPath = TemporaryPathFor(path, attempt);
        const int fd = calls.Open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The replacement takes the earlier file's owner and group where this process may give them,
// else its group alone where it may give that, then its permission bits (in this order: a
// change of owner clears the set-user-ID bits). What may not be given stays this process's,
// as on a new file.
void TakeOwnerAndMode(int fd, const struct stat& earlier) {
    if (::fchown(fd, earlier.st_uid, earlier.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), earlier.st_gid) != 0) {
        // Neither is this process's to give: the file keeps this process's owner and group.
    }
    ::fchmod(fd, earlier.st_mode & 07777);
}

bool FinishWriting(SaveSystemCalls& calls, int fd, std::string_view bytes) {
    bool ok = WriteAll(calls, fd, bytes) && calls.Fsync(fd) == 0;
    // A failed close may report a lost write, so it counts even after an earlier failure.
    ok = (calls.Close(fd) == 0) && ok;
    return ok;
}

// The fallback for a folder where no new file may be made: the earlier file is written over.
// Not atomic, which is why it is only the fallback; but it is cut to the new length only
// once the new bytes are in it, so it never stands empty.
bool WriteInPlace(SaveSystemCalls& calls, const std::string& path, std::string_view bytes) {
    const int fd = calls.Open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = WriteAll(calls, fd, bytes);
    ok = ok && calls.Truncate(fd, static_cast<off_t>(bytes.size())) == 0;
    ok = ok && calls.Fsync(fd) == 0;
    ok = (calls.Close(fd) == 0) && ok;
    return ok;
}

// The kernel's rule for links in sticky folders that all may write (such as /tmp, or a
// folder that players share): such a link is followed only when it is this user's or the
// folder's owner's. Another user could otherwise lead this user's save into any file.
bool MayFollow(const std::string& link) {
    struct stat linkInfo {};
    struct stat folderInfo {};
    if (::lstat(link.c_str(), &linkInfo) != 0 || ::stat(DirectoryOf(link).c_str(), &folderInfo) != 0)
        return false;
    const bool shared = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
    return !shared || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

// Behind a link, a file of another user is written only when it is a score file: a link
// may lead anywhere, and the player's own links lead where the player chose.
bool MayWriteBehindLinks(const std::string& path, const std::string& target,
                         const Existing& earlier) {
    if (path == target || !earlier.exists || earlier.info.st_uid == ::geteuid())
        return true;
    const FileContent content = ReadScoreFile(target);
    return content.status == ReadStatus::Read && RowsAsWritten(content.bytes);
}

} // namespace

int SaveSystemCalls::Open(const char* path, int flags, mode_t mode) {
    return OpenRetryingInterrupts(path, flags, mode);
}

ssize_t SaveSystemCalls::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int SaveSystemCalls::Fsync(int fd) {
    return ::fsync(fd);
}

int SaveSystemCalls::Close(int fd) {
    return ::close(fd);
}

int SaveSystemCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int SaveSystemCalls::Truncate(int fd, off_t length) {
    int result;
    do {
        result = ::ftruncate(fd, length);
    } while (result != 0 && errno == EINTR);
    return result;
}

FileContent ReadScoreFile(const std::string& path) {
    FileContent content;
    const int fd = OpenRetryingInterrupts(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        content.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        return content;
    }
    struct stat info {};
    content.status = ReadStatus::Unreadable;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) <= kMaxFileBytes &&
        ReadAtMost(fd, kMaxFileBytes, content.bytes) && content.bytes.size() <= kMaxFileBytes) {
        content.status = ReadStatus::Read;
        content.permissions = info.st_mode & 07777;
    } else {
        content.bytes.clear();
    }
    ::close(fd);
    return content;
}

bool SaveFileAtomically(const std::string& path, std::string_view bytes, mode_t newFileMode) {
    SaveSystemCalls system;
    return SaveFileAtomically(path, bytes, system, newFileMode);
}

bool SaveFileAtomically(const std::string& path, std::string_view bytes, SaveSystemCalls& calls,
                        mode_t newFileMode) {
    const std::optional<std::string> target = FileBehindLinks(path);
    if (!target)
        return false;
    Existing earlier;
    if (!LookAt(*target, earlier))
        return false;
    if (!MayWriteBehindLinks(path, *target, earlier)) {
        errno = EACCES;
        return false;
    }

    RemoveStrayTemporaryFiles(*target);
    std::string tempPath;
    // Until it has the earlier file's mode, the temporary file is readable by its owner only.
    const int fd =
        CreateTemporaryFile(calls, *target, earlier.exists ? 0600 : newFileMode, tempPath);
    if (fd < 0) {
        const bool folderRefuses = errno == EACCES || errno == EPERM;
        return folderRefuses && earlier.exists && WriteInPlace(calls, *target, bytes);
    }
    if (earlier.exists)
        TakeOwnerAndMode(fd, earlier.info);
    if (!FinishWriting(calls, fd, bytes)) {
        ::unlink(tempPath.c_str());
        return false;
    }
    if (calls.Rename(tempPath.c_str(), target->c_str()) != 0) {
        // A sticky folder lets only the file's owner replace it: another user who may write
        // the file writes it in place, as in a folder without write permission.
        const bool stickyFolderRefuses = errno == EPERM;
        ::unlink(tempPath.c_str());
        return stickyFolderRefuses && earlier.exists && WriteInPlace(calls, *target, bytes);
    }
    SyncDirectory(calls, DirectoryOf(*target));
    return true;
}

std::optional<std::string> FileBehindLinks(std::string path) {
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0)
            return path; // not a link, or nothing there: this is the file
        if (!MayFollow(path)) {
            errno = EACCES;
            return std::nullopt;
        }
        const std::string link(target, static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
    }
    errno = ELOOP;
    return std::nullopt;
}

std::string TemporaryNamePrefix(const std::string& fileName) {
    return "." + fileName + ".tmp-";
}

std::string ThisHost() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == 0)
        return "localhost";
    std::string host = name;
    // Only what a file name may hold, and no dash: the name's fields are parted by dashes.
    for (char& c : host)
        if (c == '/' || c == '-' || static_cast<unsigned char>(c) <= ' ' ||
            static_cast<unsigned char>(c) >= 127)
            c = '_';
    return host;
}

int ProcessLooks::Signal(pid_t pid) {
    return ::kill(pid, 0);
}

std::optional<std::string> ProcessLooks::Stat(pid_t pid) {
    const std::string statPath = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = OpenRetryingInterrupts(statPath.c_str(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    std::string stat;
    const bool read = ReadAtMost(fd, 512, stat);
    ::close(fd);
    return read ? std::optional<std::string>(stat) : std::nullopt;
}

bool ProcessHasEnded(pid_t pid, ProcessLooks& looks) {
    // Another user's process answers EPERM: it runs, and its save may be in progress.
    if (looks.Signal(pid) != 0)
        return errno == ESRCH;
    if (const std::optional<std::string> stat = looks.Stat(pid))
        return StatSaysEnded(*stat);
    // Its line is gone when its parent has collected it since the first look.
    return looks.Signal(pid) != 0 && errno == ESRCH;
}

bool StatSaysEnded(const std::string& stat) {
    // "<pid> (<command>) <state> <ppid> <pgrp> <session> <tty> <tpgid> <flags> ...": the
    // command may hold anything, so the fields are counted from the last ")".
    constexpr unsigned long kExiting = 0x4; // PF_EXITING
    const auto end = stat.rfind(')');
    if (end == std::string::npos)
        return false;
    std::istringstream fields(stat.substr(end + 1));
    char state = 0;
    long skipped = 0;
    unsigned long flags = 0;
    fields >> state;
    for (int field = 0; field < 5; ++field)
        fields >> skipped;
    fields >> flags;
    if (state == 'Z' || state == 'X')
        return true;
    return fields && (flags & kExiting) != 0;
}

} // namespace score
