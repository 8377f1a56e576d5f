// SPDX-License-Identifier: MIT
#include "windows/HurjaPomppeli.h"

#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Language.h"
#include "platform/Signals.h"
#include "windows/frmScores.h"
#include "windows/Pictures.h"
#include "windows/PomppeliAsetus.h"
#include "windows/PomppeliHelp.h"
#include "windows/PomppeliMain.h"
#include "windows/PomppeliNewscore.h"
#include "windows/Tyyli.h"

#include <QGuiApplication>
#include <QLocale>

namespace {

// Where the build puts the translations of the game's texts, "hurjapomppeli_en.qm" and so on.
const QString kKaannokset = QStringLiteral(":/i18n");
const QString kKaannostenNimi = QStringLiteral("hurjapomppeli");

} // namespace

QString PelinKieli() {
    if (PlainMessagesLocale())
        return QString::fromLatin1(kLahdekieli);
    QStringList tarjolla = TranslatedLanguages(kKaannokset, kKaannostenNimi);
    tarjolla << QString::fromLatin1(kLahdekieli);
    return ChooseLanguage(QLocale::system().uiLanguages(), tarjolla,
                          QString::fromLatin1(kLahdekieli));
}

// The game's texts and Qt's own (the name box's menu, the boxes' buttons) in one language.
// The game's are written in Finnish and Qt's in English, so neither needs a translation then.
void AsetaKieli(TApplication& application, const QString& kieli) {
    if (kieli != QLatin1String(kLahdekieli))
        application.LoadTranslation(kKaannostenNimi + QLatin1Char('_') + kieli, kKaannokset);
    if (kieli != QLatin1String("en"))
        application.LoadQtTranslation(QStringLiteral("qtbase_") + kieli);
}

void LuoIkkunat(TApplication& application) {
    AsetaKieli(application, PelinKieli());
    application.SetTitle(QString::fromUtf8(kOhjelmanNimi));
    TApplication::SetUnknownFailureText(
        QCoreApplication::translate("HurjaPomppeli", "Tuntematon virhe"));
    SetMessageFont(DesignFont(kSans, 16));
    // Both must be set before the first native window exists: the platform reads them then.
    QCoreApplication::setApplicationName(QString::fromLatin1(kWindowClass));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
    application.CreateForm(frmPomppeli);
    // The icon comes once the main window's native window exists and before it is shown: an
    // icon set earlier is handed to the X server twice as that window is created, each time
    // every size converted anew; set now, it reaches the window once. Windows created later
    // get it at their creation.
    application.setWindowIcon(ProgramIcon());
    application.CreateForm(frmHighscore);
    application.CreateForm(frmNewscore);
    application.CreateForm(frmAsetus);
    application.CreateForm(frmHelp);
}

void Lopetussignaali() {
    if (!frmPomppeli)
        return;
    LimitMessageWaits(kViestinOdotusLopussaMs);
    TfrmPomppeli& paa = *frmPomppeli;
    if (!paa.Sulkeutuu) {
        // A place in the top ten waiting for its name is entered as OK would enter it: the
        // player who walked away from the name window keeps the row when the session ends.
        // A score still waiting behind a message box is ranked first.
        paa.Kulku.TarkistaOdottavaEnnatys();
        TfrmNewscore* nimi = frmNewscore.Peek();
        if (nimi && nimi->isVisible()) {
            nimi->KirjaaTulos();
            nimi->Close();
        }
        paa.close();
        return;
    }
    // The close is under way and shows the failure message of its save: one more try (the
    // lock or the disk may have come free), then the message closes, and with it the program.
    if (paa.Kulku.ParhaatNimet()[0])
        paa.YritaTallentaa();
    CloseMessageBoxes();
}

int HurjaPomppeli(int argc, char** argv) {
    TApplication application(argc, argv);
    // A logout, Ctrl+C or a closed terminal closes the main window as its close box does, so
    // the close saves the score file.
    TerminationSignals lopetus(Lopetussignaali);
    try {
        LuoIkkunat(application);
        application.Run();
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
    application.DestroyForms();
    return 0;
}
