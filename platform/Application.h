// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Form.h"

#include <exception>
#include <functional>
#include <memory>
#include <QApplication>
#include <QTimer>
#include <vector>

// The application object: it owns the windows, runs the event loop and turns every failure
// that escapes an event handler into an error box, after which the program goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The program's title: the caption of every message box. It is kept apart from Qt's
    // application display name, which the desktop would append to every window's caption.
    void SetTitle(const QString& title) { title_ = title; }
    QString Title() const { return title_; }

    // Allocates a window into its global reference. The first window created is the main
    // window: its components are built and its creation handler runs at once. Every other
    // window is built when it is first needed (TForm::EnsureBuilt) or prepared in idle time
    // after the main window's first frame (SetPrepareWhenIdle), whichever comes first. A
    // failure in a creation handler is shown and the program goes on; a failure while
    // building the main window's components leaves its reference empty and is passed on.
    template <class Form> void CreateForm(TFormRef<Form>& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        const bool isMain = !mainForm_;
        Adopt(form.release(), [&reference] { reference = nullptr; });
        if (isMain)
            BuildMainForm();
    }

    TForm* MainForm() const { return mainForm_; }

    // Once the main window has painted its first frame, every other window is prepared
    // (TForm::Prepare) in idle time, one window per turn of the event loop, in the order of
    // creation, so that its first opening costs about what a later one does and the event
    // loop stays free between them. A window opened before its turn is built when shown, as
    // ever. On by default; while off nothing is prepared.
    void SetPrepareWhenIdle(bool enabled);
    // Whether every window but the main one has been prepared or shown.
    bool FormsPrepared() const;

    // Shows the main window and dispatches events until the program is told to end.
    void Run();
    // Posts the request to end; the event loop ends when it takes it.
    void Terminate();
    // Destroys every window, the last created first, and empties the global references.
    void DestroyForms();

    static void ShowException(const std::exception_ptr& failure);
    // The text of the error box for a failure that carries no message of its own.
    static void SetUnknownFailureText(const QString& text);

    // Installs Qt's own translation `name` (such as "qtbase_fi") from Qt's translations folder,
    // whatever the locale: the texts that Qt's widgets show themselves, in their menus and
    // buttons. Once per name; false where the file cannot be loaded.
    bool LoadQtTranslation(const QString& name);
    // Installs the translation `name` from `folder` (a resource folder such as ":/i18n" too):
    // the program's own texts. Once per name and folder; false where it cannot be loaded.
    bool LoadTranslation(const QString& name, const QString& folder);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Created {
        TForm* form;
        std::function<void()> clearReference;
    };
    void Adopt(TForm* form, std::function<void()> clearReference);
    void BuildMainForm();
    void PrepareNextForm();

    std::vector<Created> forms_;
    std::vector<QString> translations_;
    QString title_;
    TForm* mainForm_ = nullptr;
    QTimer idleTimer_;
    bool prepareWhenIdle_ = true;
};

extern TApplication* Application;
