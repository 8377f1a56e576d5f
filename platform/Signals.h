// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) into a call of
// `onSignal` from the event loop: the signal handler only writes the signal's number into a
// pipe, and a notifier on the pipe's other end makes the call. The nested loop of a modal box
// reads the pipe too, so a signal is answered while one is open. Once taken, the three signals
// stay taken until the process ends: a signal that comes after the object's destruction, while
// the program ends, is ignored, so it cannot kill a program on its way out. One object at a
// time; a later one starts with none of the signals that came before it.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    void Drain();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};
