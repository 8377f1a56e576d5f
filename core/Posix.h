// SPDX-License-Identifier: MIT
// What the score file and its lock share of POSIX.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/types.h>

// open(2), never inherited by a child program, tried again when a signal interrupts it.
inline int OpenRetryingInterrupts(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The folder part of a file's path: "." for a bare name, "/" for a file in the root.
inline std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}
