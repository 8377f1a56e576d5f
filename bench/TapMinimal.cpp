// SPDX-License-Identifier: MIT
// Taps on the least a tap needs: four 30 x 30 pictures drawn into a 360 x 360 one, then a
// repaint. Prints the time of each tap, see TapTimer.h.
#include "probe/FirstFrame.h"
#include "probe/MinimalWindow.h"
#include "probe/TapTimer.h"

#include <QApplication>

#include <random>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int count = IntegerArgument(argc, argv, "taps", 1000);
    const int warmUp = IntegerArgument(argc, argv, "warm-up", 50);
    MinimalWindow window(true);

    // Inner cells only, so that every tap has its four neighbours.
    std::mt19937 cells(7);
    std::uniform_int_distribution<int> inner(1, 10);
    const TapTarget target{&window, window.Board(),
                           [&] { return QPoint(inner(cells) * 30 + 15, inner(cells) * 30 + 15); }};
    const MeasureAfterFirstFrame measurement(&window,
                                             [&] { PrintTaps(TimeTaps(target, warmUp, count)); });
    window.show();
    application.exec();
    return measurement.Status();
}
