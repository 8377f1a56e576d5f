// SPDX-License-Identifier: MIT
// What the score file and its lock share of POSIX.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>

// open(2), never inherited by a child program, tried again when a signal interrupts it.
inline int OpenRetryingInterrupts(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}
