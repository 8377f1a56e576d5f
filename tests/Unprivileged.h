// SPDX-License-Identifier: MIT
// Parts of tests run as an unprivileged user: root reads and writes whatever the permissions of
// files and folders say. Plain C++, so that the tests of core/ use it too.
#pragma once

#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr uid_t kNobody = 65534;

// The exit code of a child that could not drop root.
inline constexpr int kRootNotDropped = 100;

// Becomes the unprivileged user when this process is root, in none of root's supplementary
// groups; false when that failed.
inline bool DropRoot() {
    return ::geteuid() != 0 ||
           (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

// Runs `body` in a child process, as the unprivileged user when this process is root. The
// child's exit code: `body`'s result, or kRootNotDropped; -1 when it did not end normally.
inline int AsUnprivilegedUser(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(DropRoot() ? body() : kRootNotDropped);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
