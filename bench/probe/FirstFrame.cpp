// SPDX-License-Identifier: MIT
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <unistd.h>

// Detects when a window has finished its first frame, then runs a callback once, or prints the
// time, CPU use and peak memory reached. An application-wide event filter delivers the window's
// frame events itself, so it knows when their handling ends and whether a paint happened inside.
// MeasureAfterFirstFrame builds on that watcher: it measures from a later event loop turn, then
// ends the application with a status.
FirstFrameWatcher::FirstFrameWatcher(QWidget* window, std::function<void()> onFirstFrame)
    : window_(window), onFirstFrame_(std::move(onFirstFrame)) {
    QCoreApplication::instance()->installEventFilter(this);
}

FirstFrameWatcher::~FirstFrameWatcher() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

MeasureAfterFirstFrame::MeasureAfterFirstFrame(QWidget* window, std::function<void()> measure)
    : measure_(std::move(measure)),
      watcher_(window, [this] { QTimer::singleShot(0, [this] { Run(); }); }) {}

void MeasureAfterFirstFrame::Run() {
    try {
        measure_();
        // Reached only if measure_ returns; after an exception the earlier status_ becomes the
        // exit code.
        status_ = 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    QCoreApplication::exit(status_);
}

bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return true;
    return false;
}

bool FirstFrameWatcher::PaintsFrame(QObject* watched, const QEvent* event) const {
    const QEvent::Type type = event->type();
    if (watched == window_)
        return type == QEvent::UpdateRequest;
    // windowHandle() is null until the widget has a native window.
    return window_ && watched == window_->windowHandle() &&
           (type == QEvent::Expose || type == QEvent::UpdateRequest);
}

bool FirstFrameWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (fired_)
        return false;
    if (watched == window_ && event->type() == QEvent::Paint) {
        painted_ = true;
        // The filter sees the paint before the widget does, so a paint outside a frame event fires
        // from the event loop, once drawn.
        if (!inFrame_)
            QTimer::singleShot(0, this, [this] { Fire(); });
        return false;
    }
    if (inFrame_ || !PaintsFrame(watched, event))
        return false;
    // QObject::event() is public: the window's own handler runs here, to its end.
    inFrame_ = true;
    static_cast<QObject*>(watched)->event(event);
    inFrame_ = false;
    // An expose that painted nothing leaves the watcher waiting for the next frame event.
    if (painted_)
        Fire();
    // The event was already delivered above; returning false would deliver it twice.
    return true;
}

void FirstFrameWatcher::Fire() {
    if (fired_)
        return;
    fired_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    onFirstFrame_();
}

long PeakResidentKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kilobytes = -1;
    char line[256];
    // A line "VmHWM: 5120 kB" yields 5120; without a match the result stays -1.
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1)
            break;
    std::fclose(status);
    return kilobytes;
}

std::int64_t ProcessCpuNanoseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::int64_t{used.tv_sec} * 1000000000 + used.tv_nsec;
}

void PrintFirstFrame() {
    // Read first, so that gathering the other figures does not delay the timestamp.
    const std::int64_t now = MonotonicNanoseconds();
    std::printf("painted_ns=%lld cpu_ns=%lld hwm_kb=%ld\n", static_cast<long long>(now),
                static_cast<long long>(ProcessCpuNanoseconds()), PeakResidentKilobytes());
    std::fflush(stdout);
}

void PrintFirstFrameAndExit() {
    PrintFirstFrame();
    // Skips destructors and stdio flushing, hence the fflush in PrintFirstFrame.
    _exit(0);
}
