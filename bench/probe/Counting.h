// SPDX-License-Identifier: MIT
// Instruction counts of chosen stretches of a probe, for a run under valgrind's callgrind
// started with --collect-atstart=no. Outside valgrind each call costs a few instructions and
// does nothing.
#pragma once

#include <valgrind/callgrind.h>

// Counts the instructions that the calling thread runs while it lives (callgrind turns
// collection on and off per thread).
class CountedStretch {
public:
    explicit CountedStretch(bool counted = true) : counted_(counted) {
        if (counted_)
            CALLGRIND_TOGGLE_COLLECT;
    }
    ~CountedStretch() {
        if (counted_)
            CALLGRIND_TOGGLE_COLLECT;
    }
    CountedStretch(const CountedStretch&) = delete;
    CountedStretch& operator=(const CountedStretch&) = delete;

private:
    bool counted_;
};

// Writes the instructions counted since the last dump under `name` and starts again from
// zero: the benchmark driver reads them by that name.
inline void DumpCount(const char* name) {
    CALLGRIND_DUMP_STATS_AT(name);
}
