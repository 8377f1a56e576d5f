// SPDX-License-Identifier: MIT
#include "platform/Dialogs.h"

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Palette.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QSpacerItem>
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

// On Wayland Qt draws the title bar itself where the compositor leaves it to the program: the
// title in the application's font at 14 pixels, cut off short of the three buttons on the
// right, which take 77 pixels of the bar with their margins, and centred over the whole frame,
// whose sides add 3 pixels each. Its first frame centres a new title by its width in the
// application's font at that font's own size.
constexpr int kWaylandTitlePixels = 14;
constexpr int kWaylandButtonsWidth = 77;
constexpr int kWaylandSide = 3;

int WaylandTitleBarWidth(const QString& title) {
    QFont font = QGuiApplication::font();
    const int centred = QFontMetrics(font).horizontalAdvance(title);
    font.setPixelSize(kWaylandTitlePixels);
    const int drawn = QFontMetrics(font).horizontalAdvance(title);
    return 2 * drawn - std::min(drawn, centred) + 2 * kWaylandButtonsWidth - 2 * kWaylandSide;
}

// A box is shown again and again rather than made for each message: a screen reader may still
// ask about a box, its text and its button a moment after the box closed, and an object that is
// gone makes the accessibility bridge complain on the error output. A hidden box answers.
class CentredBox : public QMessageBox {
public:
    CentredBox() {
        setWindowModality(Qt::ApplicationModal);
        // A box is only dismissed: its frame offers the close box alone, no minimise or
        // maximise.
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
        setStandardButtons(QMessageBox::Ok);
        setPalette(LightPalette());
        // Some styles put an icon on the button; a plain box has a plain button.
        button(QMessageBox::Ok)->setIcon(QIcon());
        limit_.setSingleShot(true);
        limit_.callOnTimeout(this, [this] { done(QMessageBox::Ok); });
    }

    bool Open() const { return open_; }

    void Show(QMessageBox::Icon icon, const QString& title, const QString& text,
              const std::optional<QFont>& font) {
        setIcon(icon);
        setWindowTitle(title);
        setText(text);
        SayMessageOnce(text);
        if (font)
            setFont(*font);
        // Enter and Escape both press it; Escape is the key that every window's OK names.
        QAbstractButton* ok = button(QMessageBox::Ok);
        ok->setToolTip(CaptionWithKey(ok->text(), Qt::Key_Escape));
        KeepTitleWhole();
        HearOnlyNewPresses();
        open_ = true;
        exec();
        open_ = false;
        limit_.stop();
    }

    // Closes the box after `ms` milliseconds as OK would; 0 takes the limit off.
    void LimitWait(int ms) {
        if (ms > 0)
            limit_.start(ms);
        else
            limit_.stop();
    }

protected:
    // A key that went down before the box opened was meant for the window under it (a tap on
    // the board as the time ran out): neither its repeats nor its release reach the box, nor
    // the repeats of any key. Only a key pressed while the box is open works on it.
    bool eventFilter(QObject*, QEvent* event) override {
        const bool press = event->type() == QEvent::KeyPress;
        if (!press && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return true;
        if (press) {
            pressedHere_.insert(key->key());
            return false;
        }
        return !pressedHere_.contains(key->key());
    }

    // The box lays itself out when it is shown, so it is centred only then.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(pos() + screen->availableGeometry().center() - frameGeometry().center());
    }

private:
    // A screen reader presents a box with the labels in it that label nothing, and where it
    // finds none (or passes over a label of a word or two), with the box's description. The
    // message is the description, and its label is tied to the box's hidden icon, so that it
    // labels something: each reader says the message once, not as a label and again as the
    // description.
    void SayMessageOnce(const QString& text) {
        setAccessibleDescription(text);
        auto* message = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* icon = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        // A label with a buddy takes an '&' for a mnemonic and would not show it.
        if (message && icon)
            message->setBuddy(text.contains(QLatin1Char('&')) ? nullptr : icon);
    }

    // The keys reach the box's focused control first; every control of the box is watched, as
    // a new layout may have made some anew.
    void HearOnlyNewPresses() {
        pressedHere_.clear();
        installEventFilter(this);
        for (QWidget* control : findChildren<QWidget*>())
            control->installEventFilter(this);
    }

    // The box lays itself out to its text, which may be much narrower than its caption; a row
    // as wide as the title bar needs keeps the window manager from cutting the caption short.
    void KeepTitleWhole() {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid)
            return;
        const QMargins margins = grid->contentsMargins();
        const int width = TitleBarWidth(windowTitle(), QGuiApplication::platformName()) -
                          margins.left() - margins.right();
        // A change of icon builds the box's layout anew, and the row goes with the old one.
        if (titleRowIn_ == grid) {
            titleRow_->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            grid->invalidate();
            return;
        }
        titleRow_ = new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        grid->addItem(titleRow_, grid->rowCount(), 0, 1, grid->columnCount());
        titleRowIn_ = grid;
    }

    QTimer limit_{this};
    QSpacerItem* titleRow_ = nullptr;
    QPointer<QGridLayout> titleRowIn_;
    QSet<int> pressedHere_;
    bool open_ = false;
};

// Every box made so far, open or waiting to be shown again; a box opened while another is
// open (a failure during a message) gets a box of its own. They go with the application.
std::vector<CentredBox*>& Boxes() {
    static std::vector<CentredBox*> boxes;
    return boxes;
}

void DeleteBoxes() {
    for (CentredBox* box : Boxes())
        delete box;
    Boxes().clear();
}

CentredBox& FreeBox() {
    for (CentredBox* box : Boxes())
        if (!box->Open())
            return *box;
    if (Boxes().empty())
        qAddPostRoutine(DeleteBoxes);
    Boxes().push_back(new CentredBox);
    return *Boxes().back();
}

void ShowModalBox(QMessageBox::Icon icon, const QString& text) {
    CentredBox& box = FreeBox();
    box.LimitWait(WaitLimitMs());
    box.Show(icon, Application ? Application->Title() : QString(), text, MessageFont());
}

} // namespace

int TitleBarWidth(const QString& title, const QString& platformName) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(title) + 4 * metrics.height();
    if (platformName.startsWith(QStringLiteral("wayland")))
        return std::max(width, WaylandTitleBarWidth(title));
    return width;
}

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
    for (CentredBox* box : Boxes())
        if (box->Open())
            box->LimitWait(ms);
}

void CloseMessageBoxes() {
    for (CentredBox* box : Boxes())
        if (box->Open())
            box->done(QMessageBox::Ok);
}
