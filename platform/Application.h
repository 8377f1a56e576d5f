#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <QApplication>
#include <vector>

class TForm;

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

    // Allocates a window into its global reference, builds its components and runs its
    // creation handler. The first window created is the main window; closing it ends the
    // program. A failure in the creation handler is shown and creation goes on; a failure
    // while building the components leaves the reference empty and is passed on.
    template <class Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        try {
            form->BuildLayout();
        } catch (...) {
            reference = nullptr;
            throw;
        }
        Adopt(form.release(), [&reference] { reference = nullptr; });
    }

    TForm* MainForm() const { return mainForm_; }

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

    bool notify(QObject* receiver, QEvent* event) override;

private:
    struct Created {
        TForm* form;
        std::function<void()> clearReference;
    };
    void Adopt(TForm* form, std::function<void()> clearReference);

    std::vector<Created> forms_;
    std::vector<QString> translations_;
    QString title_;
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;
