// SPDX-License-Identifier: MIT
// A file's bytes for the tests, read as the game reads its score file. Plain C++, so that the
// tests of core/ use it too.
#pragma once

#include "core/ScoreFile.h"

#include <optional>
#include <string>
#include <utility>

// The bytes of score::ReadScoreFile when it read the file, otherwise nullopt.
inline std::optional<std::string> ReadWholeFile(const std::string& path) {
    score::FileContent content = score::ReadScoreFile(path);
    if (content.status != score::ReadStatus::Read)
        return std::nullopt;
    return std::move(content.bytes);
}
