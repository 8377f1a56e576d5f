// SPDX-License-Identifier: MIT
// The clock that the benchmark driver and the probes share. Free of Qt, so that the driver
// can stay so too.
#pragma once

#include <cstdint>
#include <ctime>

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process of the machine.
inline std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}
