// Reading the score file whole, and replacing it so that a failed or interrupted save never
// leaves a damaged file behind.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace score {

// One and the same name for the load and the save, in the working directory.
inline constexpr char kFileName[] = "Pomppeli.scr";

// All bytes of the file; nullopt when it cannot be opened (missing, no permission, a
// directory). A read error after the open ends the bytes there, as if the file ended early.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The system calls that a save goes through, each with the contract of its POSIX namesake.
// The default passes straight to the system; tests override single calls to make a save fail
// or stop at a chosen point.
class SaveSystemCalls {
public:
    virtual ~SaveSystemCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
};

// Writes `bytes` to a new temporary file beside `path`, flushes it to disk and renames it
// over `path` only when every step succeeded. Returns false on any failure; the temporary
// file is then removed and an earlier file at `path` stays whole. A process killed during the
// save leaves the earlier file whole too, plus at most one stray temporary file named
// ".<file name>.tmp-<pid>-<n>" in the same directory.
bool SaveFileAtomically(const std::string& path, std::string_view bytes);
bool SaveFileAtomically(const std::string& path, std::string_view bytes, SaveSystemCalls& calls);

} // namespace score
