// SPDX-License-Identifier: MIT
// The game's start-up, exactly as the program runs it, with a watcher that reports the
// first painted frame of the main window and ends the process there.
//
// With --eager it first does what the program leaves until it is needed: builds the four
// other windows, reads the icon at each of its sizes and the tile pictures. The difference,
// run by run, is the start-up time that waiting saves.
#include "platform/Application.h"
#include "platform/Form.h"
#include "probe/FirstFrame.h"
#include "windows/frmScores.h"
#include "windows/HurjaPomppeli.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"

namespace {

void DoEverythingNow() {
    for (TForm* form :
         {static_cast<TForm*>(frmHighscore.Peek()), static_cast<TForm*>(frmNewscore.Peek()),
          static_cast<TForm*>(frmAsetus.Peek()), static_cast<TForm*>(frmHelp.Peek())})
        form->EnsureBuilt();
    const QIcon icon = QGuiApplication::windowIcon();
    for (const QSize& size : icon.availableSizes())
        icon.pixmap(size);
    frmPomppeli->ilKivet->Count();
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    try {
        LuoIkkunat(application);
        if (HasFlag(argc, argv, "--eager"))
            DoEverythingNow();
        FirstFrameWatcher watcher(application.MainForm(), PrintFirstFrameAndExit);
        application.Run();
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
    application.DestroyForms();
    return 1; // only reached when no frame was ever painted
}
