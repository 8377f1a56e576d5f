// SPDX-License-Identifier: MIT
#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Colors.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QImage>

namespace {
constexpr int kFrameWidth = 8;   // both side borders together
constexpr int kFrameHeight = 27; // caption and both borders
} // namespace

TForm::TForm() : QWidget(nullptr) {}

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
    winId();
    const qreal ratio = devicePixelRatio();
    // The format that the window's own frames are painted in, so the glyphs cached now serve.
    const QImage::Format format = testAttribute(Qt::WA_TranslucentBackground)
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32;
    QImage frame(size() * ratio, format);
    frame.setDevicePixelRatio(ratio);
    render(&frame);
    // Sizing the window's backing store allocates its picture (on an X server, a shared
    // image), which the first show would otherwise do.
    if (QBackingStore* store = backingStore())
        store->resize(size());
}

void TForm::Show() {
    if (!isVisible()) {
        EnsureBuilt();
        if (OnShow)
            OnShow(this);
        show();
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
    } else if (action == TCloseAction::caHide) {
        hide();
    }
}

void TForm::setVisible(bool visible) {
    if (visible) {
        EnsureBuilt();
        prepared_ = true; // the show itself does all that Prepare() would
    }
    QWidget::setVisible(visible);
}

void TForm::SetDesignBounds(int left, int top, int outerWidth, int outerHeight) {
    move(left, top);
    resize(outerWidth - kFrameWidth, outerHeight - kFrameHeight);
}

void TForm::SetDesign(const QString& caption, int backgroundColour, const QFont& font) {
    setWindowTitle(caption);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorFromValue(backgroundColour));
    palette.setColor(QPalette::WindowText, WindowTextColor());
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(font);
}

void TForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    CallHandler([this] { Close(); });
}
