// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Events.h"

#include <QImage>
#include <QKeySequence>
#include <QWidget>

class QPainter;

// A control that holds a picture of its own and shows it; the picture is a drawing surface
// that keeps what is drawn into it. The control takes the picture's size.
//
// Mouse presses and releases are reported with positions relative to the picture. A left
// press captures the mouse until the left button is released: meanwhile the other buttons'
// presses and releases are reported wherever the pointer is, so their positions may lie
// outside the picture. Without that capture only events over the picture are reported.
// When a modal box opens while buttons whose presses were reported are still held, their
// releases are reported at once, with the last reported position: the box takes the mouse,
// so the real releases would never arrive.
//
// A frame can be drawn over the picture, to mark a part of it; it never changes the picture.
// It shows only while the control has the keyboard focus, so that it is never a second focus
// mark beside another control's.
//
// A picture with an OnClick handler that takes the focus is clicked by the space bar, Enter and
// Return too, and wears a dotted frame around it while it has the focus.
class TImage : public QWidget {
public:
    TImage(QWidget* parent, const QPoint& topLeft, const QImage& picture);
    // A picture of `size` covered by `tile` repeated from its top left corner, at the tile's
    // pixel ratio. It is put together when it is first read or drawn into; until then the
    // control paints the tiles straight onto the screen, the same pixels, which spares a
    // window's first frame the memory and the time of a picture that nothing has drawn into.
    TImage(QWidget* parent, const QPoint& topLeft, const QSize& size, const QImage& tile);

    QImage& Canvas() {
        PutTogether();
        return picture_;
    }
    const QImage& Picture() const {
        PutTogether();
        return picture_;
    }
    // Repaints the control now, before returning.
    void Refresh();

    // The marked rectangle in pixels of the picture; an empty one hides the frame.
    void SetFrame(const QRect& frame);
    QRect Frame() const { return frame_; }

    // A key that clicks the picture (OnClick) anywhere in its window.
    void SetShortcut(const QKeySequence& key);
    // Runs OnClick, as a click does; a picture without one does nothing. Assistive
    // technologies press a clickable picture through this.
    void Click();
    bool Clickable() const { return static_cast<bool>(OnClick); }

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    // A left press followed by the left release over the control.
    TNotifyEvent OnClick;
    // Keys pressed while the control has the focus; those that the handler leaves go on to
    // the window.
    TKeyEvent OnKeyDown;
    // The focus came to the control by Tab or Shift+Tab, or with its window as the window
    // opened (see TForm::Show), but not by the mouse, nor back with the window's activation.
    TNotifyEvent OnKeyFocus;
    // A click of the mouse took the focus to another control.
    TNotifyEvent OnFocusTakenByMouse;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Only a clickable picture shows the focus; the others repaint nothing for it.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool Reportable(const QPoint& position) const;
    bool ShowsFocus() const;
    void ReportMouseUp(Qt::MouseButton button, Qt::MouseButtons stillHeld,
                       Qt::KeyboardModifiers keys, const QPoint& position);
    void ReleaseHeldButtons();
    void PutTogether() const;
    void DrawTiles(QPainter& painter, const QRect& area) const;

    mutable QImage picture_;
    mutable QImage tile_; // until the tiled picture is put together
    QRect frame_;
    bool lostWithWindow_ = false; // the focus went when the window was deactivated
    bool leftCaptured_ = false;
    bool leftPressInside_ = false;
    Qt::MouseButtons held_;
    QPoint lastPosition_;
};
