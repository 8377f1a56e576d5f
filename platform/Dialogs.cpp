#include "platform/Dialogs.h"

#include "platform/Application.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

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
    box.exec();
}

} // namespace

void ShowMessage(const QString& text) {
    ShowModalBox(QMessageBox::NoIcon, text);
}

void ShowErrorBox(const QString& message) {
    ShowModalBox(QMessageBox::Critical, message + QStringLiteral("."));
}
