// SPDX-License-Identifier: MIT
// The openings of the four secondary windows, each from the click that opens it to the end
// of its first painted frame, twice: the first opening of the run and a later one, after the
// window has been closed again. The game starts the way the program starts; the clicks go
// through the platform's event path to the main window's buttons (the name entry opens when
// a series with a top score is stopped). Prints, per window,
// "<window>_first_ns=<d> <window>_first_cpu_ns=<c> <window>_later_ns=<d> ...cpu_ns=<c>".
// Under callgrind the same stretches are counted in instructions and dumped as
// "<window>_first" and "<window>_later" (see Counting.h).
//
// Before the first click the probe lets the program prepare its windows in idle time after
// the first frame, as it would while the player looks at the window, and prints how long
// that took in all and in its longest turn of the event loop:
// "prepare_ns=<d> prepare_turn_ns=<d>".
//
// With --eager every window is built at start-up and nothing is prepared in idle time, as
// the program once did, so that the openings show what a first opening costs that does not
// build its window.
#include "platform/Application.h"
#include "probe/Counting.h"
#include "probe/FirstFrame.h"
#include "TestAccess.h"
#include "windows/frmScores.h"
#include "windows/HurjaPomppeli.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

constexpr int kMostEventRounds = 100000;
// How long the main window may take to become active again, untimed, before a click.
constexpr int kActivationWaitMs = 200;

struct Opening {
    const char* name;
    std::function<TForm*()> window;
    // Whatever the click needs first, untimed; returns the button to click.
    std::function<QWidget*()> prepare;
};

struct Cost {
    std::int64_t ns = 0;
    std::int64_t cpuNs = 0;
};

void Settle() {
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
}

// Clicks the button as the windowing system would deliver it and waits until the window
// it opens has painted its first frame.
Cost TimeOpening(TForm* window, QWidget* button) {
    bool painted = false;
    FirstFrameWatcher watcher(window, [&] { painted = true; });
    QWindow* main = frmPomppeli->windowHandle();
    const QPoint centre = button->mapTo(frmPomppeli, button->rect().center());

    Cost cost;
    {
        const CountedStretch counting;
        const std::int64_t start = MonotonicNanoseconds();
        const std::int64_t cpuStart = ProcessCpuNanoseconds();
        QTest::mousePress(main, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(main, Qt::LeftButton, Qt::NoModifier, centre);
        for (int round = 0; !painted && round < kMostEventRounds; ++round)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        cost = {MonotonicNanoseconds() - start, ProcessCpuNanoseconds() - cpuStart};
    }
    if (!painted)
        throw std::runtime_error("a window opened by a click was never painted");
    return cost;
}

void Print(const char* name, const char* which, const Cost& cost) {
    std::printf("%s_%s_ns=%lld %s_%s_cpu_ns=%lld\n", name, which, static_cast<long long>(cost.ns),
                name, which, static_cast<long long>(cost.cpuNs));
}

// Leaves the main window as a later opening finds it: active, and the button to click holding
// the focus and pressed once before (here a press released off the button, which clicks
// nothing). The style draws a button's focused and pressed panels the first time only, so a
// first opening would otherwise also time those, and the main window's activation, none of
// which is the opened window's.
void AsALaterOpeningFindsIt(QWidget* button) {
    frmPomppeli->activateWindow();
    // An X server without a window manager may never report the activation; the click then
    // goes ahead all the same, as it does for a later opening.
    static_cast<void>(QTest::qWaitForWindowActive(frmPomppeli, kActivationWaitMs));
    button->setFocus(Qt::MouseFocusReason);
    QWindow* main = frmPomppeli->windowHandle();
    const QPoint centre = button->mapTo(frmPomppeli, button->rect().center());
    const QPoint offTheButton = centre + QPoint(0, button->height());
    QTest::mousePress(main, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(main, offTheButton);
    QTest::mouseRelease(main, Qt::LeftButton, Qt::NoModifier, offTheButton);
    QTest::mouseMove(main, centre);
}

// A series stopped at once with a score that enters the top ten opens the name entry.
QWidget* SeriesWithATopScore() {
    TfrmPomppeli& paa = *frmPomppeli;
    if (paa.Kulku.SarjaKaynnissa() == 0)
        paa.btnUusiPeliClick(frmPomppeli);
    pelikulku::TestAccess::Pisteet(paa.Kulku) = 1000000000;
    return paa.btnUusiPeli;
}

// Turns the event loop until the program has prepared every window, timing each turn.
void AwaitPreparedWindows() {
    const std::int64_t start = MonotonicNanoseconds();
    std::int64_t longestTurn = 0;
    for (int round = 0; !Application->FormsPrepared(); ++round) {
        if (round == kMostEventRounds)
            throw std::runtime_error("the windows were never prepared");
        const std::int64_t turnStart = MonotonicNanoseconds();
        QCoreApplication::processEvents();
        longestTurn = std::max(longestTurn, MonotonicNanoseconds() - turnStart);
    }
    std::printf("prepare_ns=%lld prepare_turn_ns=%lld\n",
                static_cast<long long>(MonotonicNanoseconds() - start),
                static_cast<long long>(longestTurn));
}

void TimeEveryOpening(bool eager) {
    if (!eager)
        AwaitPreparedWindows();
    const Opening openings[] = {
        {"highscore", [] { return frmHighscore.Peek(); },
         [] { return static_cast<QWidget*>(frmPomppeli->btnHighscore); }},
        {"newscore", [] { return frmNewscore.Peek(); }, SeriesWithATopScore},
        {"asetus", [] { return frmAsetus.Peek(); },
         [] { return static_cast<QWidget*>(frmPomppeli->btnAsetus); }},
        {"help", [] { return frmHelp.Peek(); },
         [] { return static_cast<QWidget*>(frmPomppeli->btnHelp); }},
    };
    for (const Opening& opening : openings) {
        for (const char* which : {"first", "later"}) {
            QWidget* button = opening.prepare();
            AsALaterOpeningFindsIt(button);
            Settle();
            Print(opening.name, which, TimeOpening(opening.window(), button));
            DumpCount((std::string(opening.name) + "_" + which).c_str());
            opening.window()->Close();
            Settle();
        }
    }
    std::fflush(stdout);
}

// What start-up did before the windows waited until they were needed.
void BuildEveryWindow() {
    frmHighscore.Peek()->EnsureBuilt();
    frmNewscore.Peek()->EnsureBuilt();
    frmAsetus.Peek()->EnsureBuilt();
    frmHelp.Peek()->EnsureBuilt();
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    int status = 1;
    try {
        LuoIkkunat(application);
        const bool eager = HasFlag(argc, argv, "--eager");
        if (eager) {
            BuildEveryWindow();
            application.SetPrepareWhenIdle(false);
        }
        const MeasureAfterFirstFrame measurement(frmPomppeli, [&] { TimeEveryOpening(eager); });
        application.Run();
        status = measurement.Status();
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
    // The windows go without their close handlers: nothing is written to the score file.
    application.DestroyForms();
    return status;
}
