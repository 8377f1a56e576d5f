/*
 * Shows messages and errors in a modal box on the primary screen; both functions return only after
 * the box closes.
 */
#include "ui/platform/Dialogs.h"

#include "ui/platform/Application.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

void ShowModalBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // Sized before it is moved, since the centring uses half its final width and height.
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    box.exec();
}

} // namespace

void ShowMessage(const QString& text) { ShowModalBox(QMessageBox::NoIcon, text); }

void ShowErrorBox(const QString& message) {
    // Adds the full stop, so callers pass the text without one.
    ShowModalBox(QMessageBox::Critical, message + QStringLiteral("."));
}
