// SPDX-License-Identifier: MIT
#include "platform/Dialogs.h"

#include "platform/Application.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::optional<QFont>& MessageFont() {
    static std::optional<QFont> font;
    return font;
}

int& WaitLimitMs() {
    static int ms = 0;
    return ms;
}

// The box lays itself out when it is shown, so it is centred only then.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Closes the box after `ms` milliseconds as OK would; 0 takes the limit off.
    void LimitWait(int ms) {
        if (ms <= 0) {
            limit_.stop();
            return;
        }
        if (!limitConnected_) {
            limit_.setSingleShot(true);
            limit_.callOnTimeout(this, [this] { done(QMessageBox::Ok); });
            limitConnected_ = true;
        }
        limit_.start(ms);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(pos() + screen->availableGeometry().center() - frameGeometry().center());
    }

private:
    QTimer limit_{this};
    bool limitConnected_ = false;
};

std::vector<CentredBox*>& OpenBoxes() {
    static std::vector<CentredBox*> boxes;
    return boxes;
}

void ShowModalBox(QMessageBox::Icon icon, const QString& text) {
    CentredBox box(icon, Application ? Application->Title() : QString(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (MessageFont())
        box.setFont(*MessageFont());
    // Some styles put an icon on the button; a plain box has a plain button.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.LimitWait(WaitLimitMs());
    OpenBoxes().push_back(&box);
    box.exec();
    OpenBoxes().erase(std::find(OpenBoxes().begin(), OpenBoxes().end(), &box));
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

void LimitMessageWaits(int ms) {
    WaitLimitMs() = ms;
    for (CentredBox* box : OpenBoxes())
        box->LimitWait(ms);
}

void CloseMessageBoxes() {
    // done() takes the box out of the list as its loop ends; copied, since a nested box may
    // close first.
    const std::vector<CentredBox*> open = OpenBoxes();
    for (CentredBox* box : open)
        box->done(QMessageBox::Ok);
}
