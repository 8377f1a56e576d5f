// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) into a call of
// `onSignal` from the event loop: the signal handler only writes the signal's number into a
// pipe, and a notifier on the pipe's other end makes the call. The nested loop of a modal box
// reads the pipe too, so a signal is answered while one is open. While the object lives the
// three signals no longer end the process on their own; its destruction restores their
// earlier handlers. One object at a time.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    void Drain();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};
