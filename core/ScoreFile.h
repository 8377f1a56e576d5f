// SPDX-License-Identifier: MIT
// Reading the score file without trusting what stands under its name, and replacing it so
// that a failed or interrupted save leaves the earlier file whole, except where the file must
// be written in place (SaveFileAtomically).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace score {

// The file's name in the folder that holds it.
inline constexpr char kFileName[] = "Pomppeli.scr";

// A score file is under 400 bytes; anything larger is not one.
inline constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The mode that a save asks for a new file; the umask takes its bits off as open(2) does.
inline constexpr mode_t kNewFileMode = 0666;

enum class ReadStatus {
    Read,       // a regular file of at most kMaxFileBytes, read whole
    Missing,    // nothing stands under the name (a dangling link included)
    Unreadable, // something stands there that cannot be read as a score file
};

struct FileContent {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;      // only when Read
    mode_t permissions = 0; // only when Read: the file's permission bits
};

// Opens without blocking, so a FIFO or a device under the name never stalls; accepts only a
// regular file (fstat) and reads at most kMaxFileBytes of it. A file that exists but is not
// read whole (no permission, not a regular file, too large, a read error) is Unreadable.
FileContent ReadScoreFile(const std::string& path);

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
    virtual int Truncate(int fd, off_t length); // ftruncate
};

// Replaces the file at `path` with `bytes`, with the semantics of a QSaveFile that falls back
// to writing directly:
//  - A symbolic link at `path` is followed, link by link, to the file it names; that file is
//    replaced and the links stay. Only links that FileBehindLinks may follow are, and a file
//    of another user behind a link is replaced only when it is a score file (RowsAsWritten).
//  - The new bytes go to a temporary file beside that file, created with O_EXCL (so nothing
//    planted under its name is ever followed), flushed to disk and renamed over it only when
//    every step succeeded. On failure the temporary file is removed and the earlier file
//    stays whole; a process killed during the save leaves the earlier file whole too, plus at
//    most one stray temporary file named ".<file name>.tmp-<host>-<pid>-<n>", which a later
//    save on the same machine (ThisHost) removes once the process of that number has ended
//    (see ProcessHasEnded). Those of other machines stay. After the
//    rename the folder is flushed to disk too, so that a power cut cannot bring the earlier
//    file back.
//  - The file keeps its permission bits, and its owner and group where the process may set
//    them. A new file gets `newFileMode` less the umask.
//  - A file that this process may not write is not replaced, nor is anything that is not a
//    regular file: the save fails and leaves it as it is.
//  - When no temporary file can be created beside a file that this process may write (a
//    folder without write permission), or the rename over it is refused (EPERM: a sticky
//    folder where the file is another user's), the file is written in place: the new bytes over the
//    old ones in one write, then the file cut to their length, then flushed to disk. The
//    file is never shorter than the new bytes before they are in it, so a process killed
//    during the write leaves the earlier file, or the new bytes followed by the earlier
//    file's last bytes where it was longer.
// Returns false on any failure.
bool SaveFileAtomically(const std::string& path, std::string_view bytes,
                        mode_t newFileMode = kNewFileMode);
bool SaveFileAtomically(const std::string& path, std::string_view bytes, SaveSystemCalls& calls,
                        mode_t newFileMode = kNewFileMode);

// The file that `path` names once every symbolic link on the way is followed, whether that
// file exists or not; a relative link is taken from the folder of the link. nullopt for a
// loop of links, and for a link that the kernel's rule for sticky folders would not follow:
// one in a sticky folder that all may write, owned by neither this user nor the folder's
// owner. A save replaces this file, and the lock is taken beside it.
std::optional<std::string> FileBehindLinks(std::string path);

// How the name of a save's temporary file beside the file `fileName` begins:
// ".<file name>.tmp-", then the host, the process number and an attempt, "<host>-<pid>-<n>".
std::string TemporaryNamePrefix(const std::string& fileName);

// This machine's name as temporary files carry it: its host name, with '-', '/', blanks and
// bytes outside printable ASCII made '_'.
std::string ThisHost();

// The two looks at a process that tell whether a stray temporary file's save is over, with
// the contracts of kill(pid, 0) and of reading /proc/<pid>/stat (nullopt where it cannot be
// read). The default asks the kernel; tests stand in for it.
class ProcessLooks {
public:
    virtual ~ProcessLooks() = default;
    virtual int Signal(pid_t pid);
    virtual std::optional<std::string> Stat(pid_t pid);
};

// True when no process of the number `pid` runs: there is none, or its line says it has
// ended or is ending (StatSaysEnded), or its line is gone and a second signal finds none (its
// parent collected it between the two looks). A process of another user (EPERM) runs.
bool ProcessHasEnded(pid_t pid, ProcessLooks& looks);

// True when the kernel's line on a process (its /proc/<pid>/stat) says that the process has
// ended or is ending: it only waits for its parent to collect its exit status, or it is in
// its exit. A process in its exit has let go of its files and its lock before it becomes a
// zombie, so the next save may hold the lock while the process is not one yet.
bool StatSaysEnded(const std::string& stat);

} // namespace score
