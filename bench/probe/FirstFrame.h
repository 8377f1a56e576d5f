// SPDX-License-Identifier: MIT
// What the start-up probes report: the moment the first frame of a window has been painted
// and handed to the platform, and the peak resident memory at that moment.
#pragma once

#include "probe/Clock.h"

#include <cstdint>
#include <functional>
#include <QObject>

class QWidget;

// Watches a top-level window until its first frame is painted, then calls back once.
//
// A frame is painted by one event to the window: an expose or an update request, which
// paints every widget of the window and flushes the result to the screen before it returns.
// The watcher lets that event run from inside its filter, so it can call back right after
// the flush. Should a paint ever arrive by another route, the callback runs as soon as the
// event loop is back.
class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher(QWidget* window, std::function<void()> onFirstFrame);
    ~FirstFrameWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PaintsFrame(QObject* watched, const QEvent* event) const;
    void Fire();

    QWidget* window_;
    std::function<void()> onFirstFrame_;
    bool painted_ = false;
    bool inFrame_ = false;
    bool fired_ = false;
};

// A measurement that starts once a window has painted its first frame: `measure` runs from the
// event loop, which then ends. Status() is 0 when `measure` returned, 1 when it threw (its
// message is printed on standard error) or never ran.
class MeasureAfterFirstFrame {
public:
    MeasureAfterFirstFrame(QWidget* window, std::function<void()> measure);
    int Status() const { return status_; }

private:
    void Run();

    std::function<void()> measure_;
    int status_ = 1;
    FirstFrameWatcher watcher_;
};

// Whether the command line holds `flag` (e.g. "--eager").
bool HasFlag(int argc, char** argv, const char* flag);

// The processor time that all threads of the process have used so far.
std::int64_t ProcessCpuNanoseconds();

// The process's peak resident set so far (VmHWM), in kilobytes; -1 when unknown.
long PeakResidentKilobytes();

// Prints "painted_ns=<now> cpu_ns=<processor time used> hwm_kb=<peak>" on standard output.
void PrintFirstFrame();

// PrintFirstFrame(), then ends the process at once, without tearing anything down.
[[noreturn]] void PrintFirstFrameAndExit();
