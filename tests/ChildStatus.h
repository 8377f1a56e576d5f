// SPDX-License-Identifier: MIT
// How a test's child process ended, in words: a check against "exit 0" says, when it fails,
// how the child ended instead. What the child wrote goes to the test's own error output.
#pragma once

#include <string>
#include <sys/types.h>
#include <sys/wait.h>

inline std::string HowItEnded(int status) {
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

// Waits for `child`; how it ended, or why it could not be waited for.
inline std::string WaitForChild(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return "not a child to wait for";
    return HowItEnded(status);
}
