// SPDX-License-Identifier: MIT
// A minimal Qt Widgets program of the main window's size with six buttons: the time and
// memory to its first painted frame are the floor for the game's start-up.
#include "probe/FirstFrame.h"
#include "probe/MinimalWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    MinimalWindow window(false);
    FirstFrameWatcher watcher(&window, PrintFirstFrameAndExit);
    window.show();
    application.exec();
    return 1; // only reached when no frame was ever painted
}
