// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Events.h"

#include <cstddef>
#include <exception>
#include <QWidget>

class QAbstractButton;

// Where a window whose outer bounds are `outer` goes to lie inside `area`: where it is when it
// fits, otherwise moved the least that makes it fit. A window larger than the area keeps its
// top left corner, and so its title bar, inside it.
QPoint FitInside(const QRect& outer, const QRect& area);

// A top-level window. It is created hidden; its components are built by BuildLayout(), at
// the latest when the window is first shown (see EnsureBuilt). Show() and Close() behave
// the same whichever way they are reached: a handler, the title bar's close box or the
// window manager.
class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();

    // Builds the components from the window's layout and binds their events.
    virtual void BuildLayout() = 0;

    // Builds the components, unless they are built already, and then runs OnCreate, once in
    // the window's life. Showing or closing the window and reaching it through a TFormRef
    // come here first, so nobody ever finds the components missing. While BuildLayout()
    // runs this returns at once. When BuildLayout() fails, that failure is passed on, now
    // and at every later call, and the window is never shown.
    void EnsureBuilt();
    bool IsBuilt() const { return state_ == BuildState::Built; }

    // Does ahead, while the window is hidden, what its first show would otherwise do while
    // the player waits: builds it (EnsureBuilt), polishes and lays out its controls, creates
    // its native window, and paints it once into its backing store, which loads the glyphs
    // of its fonts, its pictures and the style's pictures and allocates the store's picture.
    // Shows nothing and runs no show handler; the paint handlers run as for any paint. Once
    // in the window's life, and not at all for a window that has been shown. A failure to
    // build is passed on, and the window counts as prepared: its first show reports the
    // failure again.
    void Prepare();
    bool IsPrepared() const { return prepared_; }

    // Hidden to shown: runs OnShow first, then shows, raises and activates the window. Every
    // window but the main one is a dialog transient for the main window (a window manager
    // keeps it above that), and none is modal. It opens
    // where it was (at first, at its designed place) when that lies inside its screen's
    // available area (without panels), and otherwise moved the least that puts it inside.
    // A window that is already visible is only raised and activated. The control that has the
    // keyboard focus wears its focus frame at once, not only after a first Tab.
    void Show();

    // Runs OnClose with the close action "hide". The main window then ends the program
    // (it is not hidden first); any other window is hidden and keeps its state.
    void Close();

    void setVisible(bool visible) override;

    // Enter or Return clicks the default button, and Escape the cancel button, wherever the
    // focus is in the window, unless the control that has the focus takes the key itself (a
    // button clicks itself). A disabled or hidden button is not clicked. None by default. The
    // button's tool tip names its key after its caption, such as "OK (Esc)".
    void SetDefaultButton(QAbstractButton* button);
    void SetCancelButton(QAbstractButton* button);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

protected:
    // The designed outer bounds of the window on a frame 4 pixels wide with a 19-pixel
    // caption; the client area is what the layout fills.
    void SetDesignBounds(int left, int top, int outerWidth, int outerHeight);
    // The window's caption, font and background colour, drawn in the light palette whatever
    // the desktop's colour scheme (see LightPalette).
    void SetDesign(const QString& caption, int backgroundColour, const QFont& font);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class BuildState { NotBuilt, Building, Built, Failed };

    // The window's outer bounds, its frame included; the designed frame until the window
    // system has told the real one.
    QRect OuterBounds() const;
    void KeepOnScreen();
    void StayAboveMainForm();

    BuildState state_ = BuildState::NotBuilt;
    std::exception_ptr buildFailure_;
    bool ending_ = false;
    bool prepared_ = false;
    QAbstractButton* defaultButton_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
};

// A program-wide reference to a window, set once when the window object is allocated.
// The object exists from then on, but its components may wait until they are first needed:
// reaching the window through the reference (->, *, or as a plain pointer) builds them
// first, so every handler finds the other windows' components in place.
template <class Form> class TFormRef {
public:
    constexpr TFormRef() = default;
    constexpr TFormRef(std::nullptr_t) {}
    TFormRef& operator=(Form* form) {
        form_ = form;
        return *this;
    }

    Form* operator->() const { return Built(); }
    Form& operator*() const { return *Built(); }
    operator Form*() const { return Built(); }

    // Whether a window is set; these never build it.
    explicit operator bool() const { return form_ != nullptr; }
    bool operator==(std::nullptr_t) const { return form_ == nullptr; }
    bool operator!=(std::nullptr_t) const { return form_ != nullptr; }
    // The window object as it is, built or not.
    Form* Peek() const { return form_; }

private:
    Form* Built() const {
        if (form_)
            form_->EnsureBuilt();
        return form_;
    }

    Form* form_ = nullptr;
};
