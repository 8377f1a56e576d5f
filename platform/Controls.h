// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Events.h"

#include <functional>
#include <initializer_list>
#include <QCheckBox>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <vector>

class QPainter;

// Sets the keyboard's tab order to the order of the list.
void SetTabOrder(std::initializer_list<QWidget*> order);

// A push button. A click comes from the mouse or, while it has the focus, from the space
// bar, Enter or Return. A disabled button produces no clicks, and its caption is drawn grey.
// The button that has the keyboard focus wears a blue ring inside its frame.
class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const QRect& bounds, const QString& caption);
    void SetCaption(const QString& caption);
    // A key that clicks the button anywhere in its window, without changing its caption. A
    // disabled button ignores it too. The button's tool tip names it after the caption, such
    // as "Apua (F1)".
    void SetShortcut(const QKeySequence& key);
    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowKeyInHint();

    QKeySequence shortcut_;
};

// The mark of the keyboard's focus that every control wears alike: a ring two pixels wide just
// inside `bounds`, in the colour that FocusRingColour gives for what lies under it.
void DrawFocusRing(QPainter& painter, const QRect& bounds, const QColor& colour);
// The selection's blue of `palette`, darkened where it would stand out from `background` by
// less than 3:1, the contrast that a mark that is not text needs.
QColor FocusRingColour(const QPalette& palette, const QColor& background);

// A key as a tool tip names it: "F1", "Ctrl+Q".
QString KeyText(const QKeySequence& key);
// A tool tip that names a control's key after its caption: "Apua (F1)".
QString CaptionWithKey(const QString& caption, const QKeySequence& key);

// A text on an opaque background. It keeps its designed size until its text, font or font
// colour changes; from then on it sizes itself to its text, keeping its left edge.
class TLabel : public QWidget {
public:
    TLabel(QWidget* parent, const QRect& bounds, const QString& caption, const QFont& font,
           int backgroundColour);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color);
    // Sizes the label to its text now, keeping its left edge.
    void AutoSize();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor fontColor_;
    QColor background_;
};

// A rectangle filled with a brush colour and outlined by a one-pixel black pen.
class TShape : public QWidget {
public:
    TShape(QWidget* parent, const QRect& bounds, int brushColour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_;
};

// A lowered box: a one-pixel frame, shadow at the top and left, highlight at the bottom
// and right.
class TBevel : public QWidget {
public:
    TBevel(QWidget* parent, const QRect& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Pictures of one size, drawn by index, produced by a function when any of them is first
// needed.
class TImageList : public QObject {
public:
    TImageList(QObject* parent, std::function<std::vector<QImage>()> produce)
        : QObject(parent), produce_(std::move(produce)) {}
    int Count() const { return static_cast<int>(Images().size()); }
    void Draw(QImage& canvas, int x, int y, int index) const;

private:
    std::vector<QImage>& Images() const;

    mutable std::function<std::vector<QImage>()> produce_;
    mutable std::vector<QImage> images_;
};

// A timer ticking once per interval while it is enabled. Enabling it while it is enabled
// changes nothing (the running interval is not restarted); the first tick comes one interval
// after it is enabled; disabling it stops the ticks at once.
class TTimer : public QObject {
public:
    explicit TTimer(QObject* parent, int interval);
    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool enabled);
    int Interval() const { return timer_.interval(); }
    // Milliseconds to the next tick, or -1 when disabled.
    int RemainingTime() const { return timer_.remainingTime(); }

    TNotifyEvent OnTimer;

private:
    QTimer timer_;
};

// A horizontal scroll bar. Setting its position clamps the value into [Min, Max]; OnChange
// runs, inside the assignment, only when the position really changes. The player's moves
// (arrows, trough, Page Up/Down, Home/End, dragging, one small change per notch of the wheel)
// take the same path. A dotted frame marks the bar that has the keyboard focus. It has no
// context menu.
class TScrollBar : public QScrollBar {
public:
    TScrollBar(QWidget* parent, const QRect& bounds, int min, int max, int smallChange,
               int largeChange);
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }

    TNotifyEvent OnChange;

protected:
    // Left, Up and Page Up move towards Min; Right, Down and Page Down towards Max.
    void keyPressEvent(QKeyEvent* event) override;
    // Turning the wheel away from the player moves towards Min, as Up does.
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int wheelAngle_ = 0; // what a fine-stepped wheel has turned short of a whole notch
};

// A two-state check box on an opaque background. Setting its state runs OnClick, inside
// the assignment, only when the state changes; so does a click or the space bar.
class TCheckBox : public QCheckBox {
public:
    TCheckBox(QWidget* parent, const QRect& bounds, const QString& caption, int backgroundColour);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }

    TNotifyEvent OnClick;
};

// A one-line text box.
class TEdit : public QLineEdit {
public:
    TEdit(QWidget* parent, const QRect& bounds, const QString& text, int maxLength);
    // Only characters for which `accepts` holds can be typed, pasted or dropped in; the
    // others are left out of what comes in, and the rest of it goes in. Text given by
    // setText() is not filtered.
    void SetCharFilter(std::function<bool(char32_t)> accepts);

protected:
    // The box's menu (cut, copy, paste...) is drawn in the light palette, as the windows are.
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// A multi-line text box that only shows its lines: disabled, word-wrapped, no scroll bars.
class TMemo : public QPlainTextEdit {
public:
    TMemo(QWidget* parent, const QRect& bounds, const QStringList& lines);

protected:
    // While it has the keyboard focus the box wears the focus ring around its text.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A surface drawn by its OnPaint handler, which draws through Canvas().
class TPaintBox : public QWidget {
public:
    TPaintBox(QWidget* parent, const QRect& bounds);
    // Valid only while OnPaint runs.
    QPainter& Canvas() { return *canvas_; }

    TNotifyEvent OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainter* canvas_ = nullptr;
};
