// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// A sum that stays within 32 bits: it saturates at the limits instead of wrapping. The
// settings and scores that the sums take may come from an edited score file, so they can be
// anything.
constexpr std::int32_t Summa(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        a + b, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
