#pragma once

#include "platform/Events.h"

#include <QWidget>

// A top-level window. It is created hidden; its components are built by BuildLayout().
// Show() and Close() behave the same whichever way they are reached: a handler, the title
// bar's close box or the window manager.
class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();

    // Builds the components from the window's layout and binds their events.
    virtual void BuildLayout() = 0;

    // Hidden to shown: runs OnShow first, then shows, raises and activates the window.
    // A window that is already visible is only raised and activated.
    void Show();

    // Runs OnClose with the close action "hide". The main window then ends the program
    // (it is not hidden first); any other window is hidden and keeps its state.
    void Close();

    // Runs OnCreate: the application calls it once, after BuildLayout().
    void DoCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

protected:
    // The designed outer bounds of the window on a frame 4 pixels wide with a 19-pixel
    // caption; the client area is what the layout fills.
    void SetDesignBounds(int left, int top, int outerWidth, int outerHeight);
    void SetDesign(const QString& caption, int backgroundColour, const QFont& font);

    void closeEvent(QCloseEvent* event) override;

private:
    bool ending_ = false;
};
