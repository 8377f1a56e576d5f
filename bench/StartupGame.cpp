// The game's start-up, exactly as the program runs it, with a watcher that reports the
// first painted frame of the main window and ends the process there.
#include "platform/Application.h"
#include "platform/Form.h"
#include "probe/FirstFrame.h"
#include "windows/HurjaPomppeli.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    try {
        LuoIkkunat(application);
        FirstFrameWatcher watcher(application.MainForm(), PrintFirstFrameAndExit);
        application.Run();
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
    application.DestroyForms();
    return 1; // only reached when no frame was ever painted
}
