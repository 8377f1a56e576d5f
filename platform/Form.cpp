#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Colors.h"

#include <QCloseEvent>

namespace {
constexpr int kFrameWidth = 8;   // both side borders together
constexpr int kFrameHeight = 27; // caption and both borders
} // namespace

TForm::TForm() : QWidget(nullptr) {}

void TForm::Show() {
    if (!isVisible()) {
        if (OnShow)
            OnShow(this);
        show();
    }
    raise();
    activateWindow();
}

void TForm::Close() {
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

void TForm::DoCreate() {
    if (OnCreate)
        OnCreate(this);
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
