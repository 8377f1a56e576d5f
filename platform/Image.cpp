// SPDX-License-Identifier: MIT
#include "platform/Image.h"

#include "platform/Accessibility.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace {

// Buttons other than right and middle, such as a back button, reach the handlers as mbLeft.
// Capture and clicking test Qt's own button value instead, so such a button never starts a capture
// or runs OnClick.
TMouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

} // namespace

TImage::TImage(QWidget* parent, const QPoint& topLeft, const QImage& picture)
    : QWidget(parent), picture_(picture) {
    // The size is in logical pixels: a picture of 200 by 100 at a pixel ratio of 2 makes a control
    // of 100 by 50.
    setGeometry(QRect(topLeft, picture.deviceIndependentSize().toSize()));
    // The attribute keeps Qt from filling the background before a paint, so it is set only where
    // the picture covers every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent, !picture.hasAlphaChannel());
    InstallAccessibility();
}

// Only the tile is kept here; picture_ stays null until PutTogether() builds it.
TImage::TImage(QWidget* parent, const QPoint& topLeft, const QSize& size, const QImage& tile)
    : QWidget(parent), tile_(tile) {
    setGeometry(QRect(topLeft, size));
    setAttribute(Qt::WA_OpaquePaintEvent, !tile.hasAlphaChannel());
    InstallAccessibility();
}

// Starts at the tile that contains the area's top left corner, so that a partial repaint falls on
// the same grid as a full one: with tiles 32 high and an area from y = 70, 70 / 32 * 32 gives 64
// as the first row.
void TImage::DrawTiles(QPainter& painter, const QRect& area) const {
    const QSize step = tile_.deviceIndependentSize().toSize();
    // An empty step would divide by zero below.
    if (step.isEmpty())
        return;
    for (int y = area.top() / step.height() * step.height(); y <= area.bottom(); y += step.height())
        for (int x = area.left() / step.width() * step.width(); x <= area.right();
             x += step.width())
            painter.drawImage(QPoint(x, y), tile_);
}

// Turns the tile into a real picture at the first access. It is const because reading the picture
// triggers it too, hence the mutable members. A null tile_ means that there is nothing left to do,
// so later calls return at once and keep what has been drawn.
void TImage::PutTogether() const {
    if (tile_.isNull())
        return;
    const qreal scale = tile_.devicePixelRatio();
    const bool opaque = !tile_.hasAlphaChannel();
    // Allocated in device pixels: a control of 100 by 50 at a ratio of 2 needs 200 by 100. Once
    // the ratio is set, the painter works in logical units, as DrawTiles() expects.
    QImage picture((QSizeF(size()) * scale).toSize(),
                   opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels. Opaque tiles overwrite them, but translucent ones would
    // blend with them.
    if (!opaque)
        picture.fill(Qt::transparent);
    QPainter painter(&picture);
    DrawTiles(painter, QRect(QPoint(0, 0), size()));
    painter.end();
    picture_ = picture;
    tile_ = QImage();
}

void TImage::Refresh() {
    repaint();
}

void TImage::SetShortcut(const QKeySequence& key) {
    // The shortcut is a child of the control and dies with it. OnClick is looked up when the key
    // is pressed, so it may be bound later.
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { Click(); });
}

void TImage::Click() {
    if (OnClick)
        CallHandler([this] { OnClick(this); });
}

void TImage::SetFrame(const QRect& frame) {
    if (frame == frame_)
        return;
    // Both places are repainted: the old one to bring back the picture under the frame, the new
    // one to draw it.
    update(frame_);
    frame_ = frame;
    update(frame_);
}

void TImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Only a screen scaled by a fraction (1.5) resamples the picture; at 1 and 2 it is copied.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Tiles copied one by one match the whole picture copied; resampled, their seams would not.
    if (!tile_.isNull() && painter.device()->devicePixelRatio() == tile_.devicePixelRatio())
        DrawTiles(painter, event->rect());
    else
        painter.drawImage(QPoint(0, 0), Picture());
    if (ShowsFocus() && hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // Half a pixel inwards, the line covers exactly the outermost pixels: at a width of 100
        // its sides run at 0.5 and 99.5.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (frame_.isEmpty() || !hasFocus())
        return;
    // Black inside white, two pixels each: it stands out on light and dark pictures alike.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // QRect's bottom() is the last row inside, hence the + 1: for y = 10, height 20 and width 2,
    // the lower strip starts at 29 - 2 + 1 = 28 and fills rows 28 and 29.
    const auto ring = [&painter](const QRect& outer, int width, const QColor& colour) {
        painter.fillRect(outer.x(), outer.y(), outer.width(), width, colour);
        painter.fillRect(outer.x(), outer.bottom() - width + 1, outer.width(), width, colour);
        painter.fillRect(outer.x(), outer.y(), width, outer.height(), colour);
        painter.fillRect(outer.right() - width + 1, outer.y(), width, outer.height(), colour);
    };
    ring(frame_, 2, Qt::white);
    ring(frame_.adjusted(2, 2, -2, -2), 2, Qt::black);
}

bool TImage::event(QEvent* event) {
    if (event->type() == QEvent::WindowBlocked)
        ReleaseHeldButtons();
    return QWidget::event(event);
}

// Reports a release for each button in held_, without OnClick. The state is cleared before any
// handler runs, so a handler that causes another block finds nothing left to release.
void TImage::ReleaseHeldButtons() {
    leftCaptured_ = false;
    leftPressInside_ = false;
    Qt::MouseButtons stillHeld = held_;
    held_ = {};
    for (unsigned bit = Qt::LeftButton; bit <= Qt::MaxMouseButton; bit <<= 1) {
        const auto button = static_cast<Qt::MouseButton>(bit);
        if (!(stillHeld & button))
            continue;
        // Taken out before the report, so the handler sees only the others as held: with left and
        // right down, left is reported with right still held, then right with none.
        stillHeld &= ~Qt::MouseButtons(button);
        ReportMouseUp(button, stillHeld, QGuiApplication::keyboardModifiers(), lastPosition_);
    }
}

void TImage::ReportMouseUp(Qt::MouseButton button, Qt::MouseButtons stillHeld,
                           Qt::KeyboardModifiers keys, const QPoint& position) {
    if (OnMouseUp)
        CallHandler([&] {
            OnMouseUp(this, ButtonOf(button), {keys, stillHeld}, position.x(), position.y());
        });
}

bool TImage::ShowsFocus() const {
    return OnClick && focusPolicy() != Qt::NoFocus;
}

void TImage::focusInEvent(QFocusEvent* event) {
    if (ShowsFocus())
        update();
    // paintEvent() draws the frame only with the focus, so its area is repainted at each change of
    // focus, even where the dotted frame is not shown.
    update(frame_);
    const Qt::FocusReason reason = event->reason();
    const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    // Reads lostWithWindow_ before it is reset below: switching to another window and back sets it
    // in focusOutEvent(), and so the return does not count as an opening.
    const bool opening = reason == Qt::ActiveWindowFocusReason && !lostWithWindow_ &&
                         window()->testAttribute(Qt::WA_KeyboardFocusChange);
    lostWithWindow_ = false;
    if ((byKey || opening) && OnKeyFocus)
        CallHandler([this] { OnKeyFocus(this); });
}

void TImage::focusOutEvent(QFocusEvent* event) {
    lostWithWindow_ = event->reason() == Qt::ActiveWindowFocusReason;
    if (ShowsFocus())
        update();
    update(frame_);
    if (event->reason() == Qt::MouseFocusReason && OnFocusTakenByMouse)
        CallHandler([this] { OnFocusTakenByMouse(this); });
}

void TImage::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyDown)
        CallHandler([&] {
            OnKeyDown(this, key, {event->modifiers(), QGuiApplication::mouseButtons()},
                      event->isAutoRepeat());
        });
    // Tested after OnKeyDown, which may have set key to 0: a space that the handler took does not
    // click as well.
    const bool clickKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (clickKey && OnClick && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A held key clicks once, as a held button does.
        if (!event->isAutoRepeat())
            CallHandler([this] { OnClick(this); });
        // Repeats are taken too, or a held Enter would go on to the window and click its default
        // button.
        key = 0;
    }
    if (key == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool TImage::Reportable(const QPoint& position) const {
    return leftCaptured_ || rect().contains(position);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        leftCaptured_ = false; // a left release that never reached us, e.g. behind a modal box
    const QPoint position = event->position().toPoint();
    if (!Reportable(position))
        return;
    if (event->button() == Qt::LeftButton) {
        // The press position is remembered apart from the capture, since a captured mouse is
        // reported outside the picture too, where a press must not begin a click.
        leftCaptured_ = true;
        leftPressInside_ = rect().contains(position);
    }
    // Buttons that Qt no longer reports as down are dropped, so a release that was missed is not
    // reported later by ReleaseHeldButtons().
    held_ = (held_ & event->buttons()) | event->button();
    lastPosition_ = position;
    if (OnMouseDown)
        CallHandler([&] {
            OnMouseDown(this, ButtonOf(event->button()), {event->modifiers(), event->buttons()},
                        position.x(), position.y());
        });
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double click in place of the second press; handled as a press, two quick clicks
    // run OnClick twice.
    mousePressEvent(event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // Done before the early return, so a release that is not reported still ends the hold.
    held_ &= ~Qt::MouseButtons(event->button());
    if (!Reportable(position))
        return;
    // Decided before the flags are cleared and before OnMouseUp runs, whose handler may change
    // them.
    const bool leftClick =
        event->button() == Qt::LeftButton && leftPressInside_ && rect().contains(position);
    if (event->button() == Qt::LeftButton) {
        leftCaptured_ = false;
        leftPressInside_ = false;
    }
    lastPosition_ = position;
    ReportMouseUp(event->button(), event->buttons(), event->modifiers(), position);
    if (leftClick && OnClick)
        CallHandler([this] { OnClick(this); });
}
