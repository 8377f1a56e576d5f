// SPDX-License-Identifier: MIT
#include "TapTimer.h"

#include "FirstFrame.h"
#include "probe/Counting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Counts the paint events that a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The filter runs before the widget handles the event, so the count rises before the
        // painting is done. Returning false lets the widget go on to paint.
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    int count_ = 0;
};

// Presses at `position` and waits until the picture has been repainted; returns how long.
// A counted tap also has its instructions counted over the same stretch.
std::int64_t TimeOneTap(const TapTarget& target, const PaintCounter& paints, const QPoint& position,
                        bool counted) {
    constexpr int kMostEventRounds = 1000;
    QWindow* window = target.window->windowHandle();
    // The press is sent to the window, so the position is converted from the picture's
    // coordinates.
    const QPoint inWindow = target.picture->mapTo(target.window, position);
    // Taken before the press, because a handler that repaints at once raises the count during
    // mousePress; the loop below then runs no round.
    const int paintsBefore = paints.Count();

    std::int64_t start = 0;
    std::int64_t end = 0;
    {
        // Declared before the first clock reading and destroyed at the end of the block, so
        // counting covers the timed stretch but not the release.
        const CountedStretch counting(counted);
        start = MonotonicNanoseconds();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        for (int round = 0; paints.Count() == paintsBefore && round < kMostEventRounds; ++round)
            QCoreApplication::processEvents();
        end = MonotonicNanoseconds();
    }

    // Sent before the check below, so the button is up again even when this tap throws.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    if (paints.Count() == paintsBefore)
        throw std::runtime_error("a tap at (" + std::to_string(position.x()) + ", " +
                                 std::to_string(position.y()) + ") was never repainted");
    return end - start;
}

} // namespace

std::vector<std::int64_t> TimeTaps(const TapTarget& target, int warmUp, int count) {
    const PaintCounter paints(target.picture);
    for (int i = 0; i < warmUp; ++i)
        TimeOneTap(target, paints, target.nextTap(), false);
    std::vector<std::int64_t> durations;
    // Storage is set aside up front so that push_back does not reallocate between timed taps.
    durations.reserve(count);
    for (int i = 0; i < count; ++i)
        durations.push_back(TimeOneTap(target, paints, target.nextTap(), true));
    DumpCount("taps");
    return durations;
}

void PrintTaps(const std::vector<std::int64_t>& durations) {
    std::string line = "taps_ns=";
    for (std::size_t i = 0; i < durations.size(); ++i) {
        if (i > 0)
            line += ',';
        line += std::to_string(durations[i]);
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int IntegerArgument(int argc, char** argv, const char* name, int fallback) {
    // The prefix includes the equals sign, so "--tap=" does not match "--taps=5". The first match
    // wins, and atoi turns text without a leading number into 0, not into the fallback.
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return std::atoi(argv[i] + prefix.size());
    return fallback;
}
