// SPDX-License-Identifier: MIT
#include "platform/Dialogs.h"

#include "platform/Application.h"
#include "platform/Palette.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QSpacerItem>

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

// The width a title bar needs to show `title` whole: the title in the desktop's title font,
// bold as most window managers draw it, with room for the close box and the bar's margins.
int TitleBarWidth(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 4 * metrics.height();
}

// The box lays itself out to its text, which may be much narrower than its caption; a row as
// wide as the title bar needs keeps the window manager from cutting the caption short.
void KeepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = TitleBarWidth(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void ShowModalBox(QMessageBox::Icon icon, const QString& text) {
    CentredBox box(icon, Application ? Application->Title() : QString(), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // A box is only dismissed: its frame offers the close box alone, no minimise or maximise.
    box.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    box.setPalette(LightPalette());
    KeepTitleWhole(box);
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
