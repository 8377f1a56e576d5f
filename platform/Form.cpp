// SPDX-License-Identifier: MIT
#include "platform/Form.h"

#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/Palette.h"

#include <QAbstractButton>
#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {
constexpr int kFrameWidth = 8;   // both side borders together
constexpr int kFrameHeight = 27; // caption and both borders
} // namespace

TForm::TForm() : QWidget(nullptr) {
    InstallAccessibility();
}

void TForm::EnsureBuilt() {
    switch (state_) {
    case BuildState::Built:
    case BuildState::Building:
        return;
    case BuildState::Failed:
        std::rethrow_exception(buildFailure_);
    case BuildState::NotBuilt:
        break;
    }
    state_ = BuildState::Building;
    try {
        BuildLayout();
    } catch (...) {
        buildFailure_ = std::current_exception();
        state_ = BuildState::Failed;
        throw;
    }
    state_ = BuildState::Built;
    // The main window gets its native window at once, before its creation handler runs.
    if (Application && Application->MainForm() == this)
        winId();
    if (OnCreate)
        CallHandler([this] { OnCreate(this); });
}

void TForm::Prepare() {
    if (prepared_ || isVisible())
        return;
    prepared_ = true;
    EnsureBuilt();
    ensurePolished();
    StayAboveMainForm();
    winId();
    QBackingStore* store = backingStore();
    if (!store)
        return;
    // A window never sized takes its natural size, as its first show would give it.
    if (!testAttribute(Qt::WA_Resized)) {
        adjustSize();
        setAttribute(Qt::WA_Resized, false);
    }
    // Painted once, hidden, into its own backing store: that loads the fonts' glyphs in the
    // format the window's frames use, the pictures and the style's, and has the store's
    // picture (on an X server, a shared image) allocated and its memory handed over by the
    // system, all of which the first show would otherwise wait for. The show paints anew.
    store->resize(size());
    const QRegion whole(rect());
    store->beginPaint(whole);
    render(store->paintDevice(), {}, whole);
    store->endPaint();
}

void TForm::Show() {
    if (!isVisible()) {
        EnsureBuilt();
        if (OnShow)
            OnShow(this);
        show();
        // Shown, it may know its real frame, which may not fit where the designed one did.
        KeepOnScreen();
        // Styles draw a focus frame only in a window that the keyboard has moved the focus in,
        // which showing the window forgets; a player who opens a window by a key looks for the
        // focus before pressing another.
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
    raise();
    activateWindow();
}

void TForm::Close() {
    EnsureBuilt();
    const bool isMain = Application && Application->MainForm() == this;
    if (isMain && ending_)
        return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (isMain) {
        ending_ = true;
        Application->Terminate();
    } else {
        hide();
    }
}

void TForm::setVisible(bool visible) {
    if (visible) {
        EnsureBuilt();
        prepared_ = true; // the show itself does all that Prepare() would
        if (!isVisible()) {
            KeepOnScreen();
            StayAboveMainForm();
        }
    }
    QWidget::setVisible(visible);
}

// Every other window belongs to the main window, as a desktop's dialogs belong to theirs: the
// window manager keeps it above the main window, which stays usable all the same. Set at each
// showing, since a native window made anew forgets it.
void TForm::StayAboveMainForm() {
    const QWidget* main = Application ? Application->MainForm() : nullptr;
    if (!main || main == this)
        return;
    // The window systems keep only a dialog above the window it belongs to (on an X server
    // Qt writes the tie only for one): the type is set before the native window is made.
    if (windowType() != Qt::Dialog && !testAttribute(Qt::WA_WState_Created))
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    if (!main->windowHandle())
        return;
    winId();
    if (QWindow* window = windowHandle())
        window->setTransientParent(main->windowHandle());
}

QPoint FitInside(const QRect& outer, const QRect& area) {
    const auto fit = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return {fit(outer.x(), outer.width(), area.x(), area.width()),
            fit(outer.y(), outer.height(), area.y(), area.height())};
}

QRect TForm::OuterBounds() const {
    const QRect frame = frameGeometry();
    if (frame.size() != size())
        return frame;
    return {pos(), size() + QSize(kFrameWidth, kFrameHeight)};
}

void TForm::KeepOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect outer = OuterBounds();
    const QPoint place = FitInside(outer, screen->availableGeometry());
    if (place != outer.topLeft())
        move(pos() + place - outer.topLeft());
}

void TForm::SetDesignBounds(int left, int top, int outerWidth, int outerHeight) {
    move(left, top);
    resize(outerWidth - kFrameWidth, outerHeight - kFrameHeight);
}

void TForm::SetDesign(const QString& caption, int backgroundColour, const QFont& font) {
    setWindowTitle(caption);
    setPalette(LightPalette(ColorFromValue(backgroundColour)));
    setAutoFillBackground(true);
    setFont(font);
}

void TForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    CallHandler([this] { Close(); });
}

void TForm::SetDefaultButton(QAbstractButton* button) {
    defaultButton_ = button;
    button->setToolTip(CaptionWithKey(button->text(), Qt::Key_Enter));
}

void TForm::SetCancelButton(QAbstractButton* button) {
    cancelButton_ = button;
    button->setToolTip(CaptionWithKey(button->text(), Qt::Key_Escape));
}

void TForm::keyPressEvent(QKeyEvent* event) {
    const auto clicks = [](QAbstractButton* button) {
        return button && button->isEnabled() && button->isVisible();
    };
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter) && clicks(defaultButton_)) {
        defaultButton_->click();
    } else if (plain && key == Qt::Key_Escape && clicks(cancelButton_)) {
        cancelButton_->click();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
