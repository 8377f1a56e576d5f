// SPDX-License-Identifier: MIT
// Times taps on a picture: from the mouse press entering the platform's event path until
// the repaint that shows the tap has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <QPoint>
#include <vector>

class QWidget;

struct TapTarget {
    QWidget* window = nullptr;  // the top-level window that receives the press
    QWidget* picture = nullptr; // the control whose repaint shows the tap
    // The next press position in the picture's pixels. Whatever it must set up for that
    // (a new board, say) it does before the clock starts.
    std::function<QPoint()> nextTap;
};

// `warmUp` taps untimed, then `count` timed ones; the durations in nanoseconds. Each press
// goes through the platform's event path as the windowing system would deliver it, and is
// followed by its release, untimed. Throws std::runtime_error when a tap is not repainted.
// Under callgrind the timed stretches of the `count` taps are counted and dumped as "taps"
// (see Counting.h).
std::vector<std::int64_t> TimeTaps(const TapTarget& target, int warmUp, int count);

// Prints "taps_ns=<d1>,<d2>,..." on standard output.
void PrintTaps(const std::vector<std::int64_t>& durations);

// The number in an argument "--<name>=<n>", or `fallback` when there is none.
int IntegerArgument(int argc, char** argv, const char* name, int fallback);
