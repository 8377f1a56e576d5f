// SPDX-License-Identifier: MIT
#include "platform/Signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <QSocketNotifier>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// Made once and never closed: the handler may still write into it at any moment until the
// process ends, and a closed end's number could by then belong to another file.
int pipeEnds[2] = {-1, -1};

// Runs inside the signal: only async-signal-safe calls, errno kept. A full pipe drops the
// byte; the bytes already there make the call.
extern "C" void WriteToPipe(int number) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    (void)!::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

bool OpenPipeOnce() {
    return pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) == 0;
}

void DiscardWaitingSignals() {
    unsigned char buffer[64];
    while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
    }
}

void TakeSignals() {
    struct sigaction action {};
    action.sa_handler = WriteToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    if (!OpenPipeOnce())
        return;
    DiscardWaitingSignals();
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
    TakeSignals();
}

// The handlers stay: what the signals now write, nobody reads.
TerminationSignals::~TerminationSignals() {
    delete notifier_;
}

// Several signals that came close together make one call.
void TerminationSignals::Drain() {
    unsigned char buffer[64];
    bool any = false;
    while (::read(pipeEnds[0], buffer, sizeof buffer) > 0)
        any = true;
    if (any && onSignal_)
        onSignal_();
}
