// SPDX-License-Identifier: MIT
// The 32-bit sum of the game's counters and settings: it saturates at both limits, never
// wraps.
#include "core/Summa.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

struct Case {
    std::int64_t a, b;
    std::int32_t expected;
};

} // namespace

TEST(Summa, AddsWithinTheRangeAndSaturatesAtBothLimits) {
    const Case cases[] = {
        {2, 3, 5},
        {-7, 4, -3},
        {kMax - 1, 1, static_cast<std::int32_t>(kMax)},    // reaches the top exactly
        {kMax, 1, static_cast<std::int32_t>(kMax)},        // a score one past the top
        {kMax, kMax + 1, static_cast<std::int32_t>(kMax)}, // countdown plus a bonus plus one
        {kMax - 5, 15, static_cast<std::int32_t>(kMax)},   // a series level past the top
        {kMin + 1, -1, static_cast<std::int32_t>(kMin)},
        {kMin, -1, static_cast<std::int32_t>(kMin)},
        {kMin, kMin, static_cast<std::int32_t>(kMin)},
        {kMin, kMax + 1, 0}, // the bonus plus one is summed whole, not saturated first
        {kMax, kMin, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
        EXPECT_EQ(Summa(c.a, c.b), c.expected);
    }
}

static_assert(Summa(kMax, 1) == kMax, "usable where a constant is needed");
