// SPDX-License-Identifier: MIT
#include "platform/Dialogs.h"

#include "platform/Application.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <optional>

namespace {

std::optional<QFont>& MessageFont() {
    static std::optional<QFont> font;
    return font;
}

// The box lays itself out when it is shown, so it is centred only then.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(pos() + screen->availableGeometry().center() - frameGeometry().center());
    }
};

void ShowModalBox(QMessageBox::Icon icon, const QString& text) {
    CentredBox box(icon, Application ? Application->Title() : QString(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (MessageFont())
        box.setFont(*MessageFont());
    // Some styles put an icon on the button; a plain box has a plain button.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

} // namespace

void SetMessageFont(const QFont& font) {
    MessageFont() = font;
}

void ShowMessage(const QString& text) {
    ShowModalBox(QMessageBox::NoIcon, text);
}

void ShowErrorBox(const QString& message) {
    ShowModalBox(QMessageBox::Critical, message + QStringLiteral("."));
}
