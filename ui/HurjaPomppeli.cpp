/*
 * Creates the windows, runs the event loop and takes the windows down again. LuoIkkunat runs
 * inside the try block, so a failure while creating a window is shown just like one that escapes
 * the loop.
 */
#include "ui/HurjaPomppeli.h"

#include "game/PomppeliMain.h"
#include "scores/PomppeliNewscore.h"
#include "scores/frmScores.h"
#include "ui/Pictures.h"
#include "ui/PomppeliAsetus.h"
#include "ui/PomppeliHelp.h"
#include "ui/platform/Application.h"

void LuoIkkunat(TApplication& application) {
    application.SetTitle(QString::fromUtf8(kOhjelmanNimi));
    application.setWindowIcon(ProgramIcon());
    application.CreateForm(frmPomppeli);
    application.CreateForm(frmHighscore);
    application.CreateForm(frmNewscore);
    application.CreateForm(frmAsetus);
    application.CreateForm(frmHelp);
}

int HurjaPomppeli(int argc, char** argv) {
    TApplication application(argc, argv);
    try {
        LuoIkkunat(application);
        application.Run();
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
    // Runs after a failure too, while the application object still exists.
    application.DestroyForms();
    return 0;
}
