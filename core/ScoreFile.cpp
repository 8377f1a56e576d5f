#include "core/ScoreFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace score {

namespace {

constexpr int kTemporaryNameAttempts = 100;

int OpenRetryingInterrupts(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPathFor(const std::string& path, int attempt) {
    return DirectoryOf(path) + "/." + BaseNameOf(path) + ".tmp-" + std::to_string(::getpid()) +
           "-" + std::to_string(attempt);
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
void SyncDirectory(const std::string& directory) {
    const int fd = OpenRetryingInterrupts(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Creates a temporary file that did not exist before, so that a stray file of an earlier,
// interrupted save is never written into.
int CreateTemporaryFile(SaveSystemCalls& calls, const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        tempPath = TemporaryPathFor(path, attempt);
        const int fd = calls.Open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const int fd = OpenRetryingInterrupts(path.c_str(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool SaveFileAtomically(const std::string& path, std::string_view bytes) {
    SaveSystemCalls system;
    return SaveFileAtomically(path, bytes, system);
}

bool SaveFileAtomically(const std::string& path, std::string_view bytes, SaveSystemCalls& calls) {
    std::string tempPath;
    const int fd = CreateTemporaryFile(calls, path, tempPath);
    if (fd < 0)
        return false;
    bool ok = WriteAll(calls, fd, bytes) && calls.Fsync(fd) == 0;
    // A failed close may report a lost write, so it counts even after an earlier failure.
    ok = (calls.Close(fd) == 0) && ok;
    ok = ok && calls.Rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(path));
    return true;
}

} // namespace score
