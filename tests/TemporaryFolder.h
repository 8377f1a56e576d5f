// SPDX-License-Identifier: MIT
// A fresh folder for a test's files, in TMPDIR as a builder sets it (/tmp otherwise). Plain C++,
// so that the tests of core/ use it too.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// The new folder's path, made with mode 0700; empty when it could not be made.
inline std::string MakeTemporaryFolder(const std::string& prefix) {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string base = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
    const std::string pattern = base + "/" + prefix + "-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    return ::mkdtemp(path.data()) != nullptr ? std::string(path.data()) : std::string();
}
