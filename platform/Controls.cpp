// SPDX-License-Identifier: MIT
#include "platform/Controls.h"

#include "platform/Accessibility.h"
#include "platform/Colors.h"
#include "platform/Palette.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

void SetTabOrder(std::initializer_list<QWidget*> order) {
    const QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        widget->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            QWidget::setTabOrder(const_cast<QWidget*>(previous), widget);
        previous = widget;
    }
}

namespace {

void SetBackground(QWidget* widget, int colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorFromValue(colour));
    palette.setColor(QPalette::Button, ColorFromValue(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// ---- TButton

TButton::TButton(QWidget* parent, const QRect& bounds, const QString& caption)
    : QPushButton(caption, parent) {
    setGeometry(bounds);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            CallHandler([this] { OnClick(this); });
    });
}

void TButton::SetCaption(const QString& caption) {
    setText(caption);
    ShowKeyInHint();
}

void TButton::SetShortcut(const QKeySequence& key) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { click(); });
    shortcut_ = key;
    ShowKeyInHint();
}

void TButton::ShowKeyInHint() {
    if (!shortcut_.isEmpty())
        setToolTip(CaptionWithKey(text(), shortcut_));
}

QString KeyText(const QKeySequence& key) {
    return key.toString(QKeySequence::PortableText);
}

QString CaptionWithKey(const QString& caption, const QKeySequence& key) {
    return caption + QStringLiteral(" (") + KeyText(key) + QLatin1Char(')');
}

namespace {

// Each widget holds a copy of its window's palette, and the style keys the pictures of
// buttons that it keeps on the palette copy: returning one copy for equal palettes lets
// buttons alike share a picture instead of drawing each its own.
QPalette SharedPalette(const QPalette& palette) {
    static std::vector<QPalette> shared;
    for (const QPalette& known : shared)
        if (known == palette)
            return known;
    shared.push_back(palette);
    return palette;
}

} // namespace

void TButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Equal palettes may stand in different colour groups: a disabled button draws its
    // caption from the disabled group.
    const QPalette::ColorGroup group = option.palette.currentColorGroup();
    option.palette = SharedPalette(option.palette);
    option.palette.setCurrentColorGroup(group);
    const bool focusShown = (option.state & QStyle::State_HasFocus) &&
                            (option.state & QStyle::State_KeyboardFocusChange);
    // The style's own focus mark is a faint tint; ours replaces it.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
    // Inside the button's frame.
    constexpr int kInset = 3;
    if (focusShown)
        DrawFocusRing(painter, rect().adjusted(kInset, kInset, -kInset, -kInset),
                      FocusRingColour(palette(), palette().color(QPalette::Button)));
}

// Filled rectangles, not a pen's stroke, which a scaled screen would draw half outside.
void DrawFocusRing(QPainter& painter, const QRect& bounds, const QColor& colour) {
    constexpr int kWidth = 2;
    painter.fillRect(bounds.x(), bounds.y(), bounds.width(), kWidth, colour);
    painter.fillRect(bounds.x(), bounds.bottom() - kWidth + 1, bounds.width(), kWidth, colour);
    painter.fillRect(bounds.x(), bounds.y(), kWidth, bounds.height(), colour);
    painter.fillRect(bounds.right() - kWidth + 1, bounds.y(), kWidth, bounds.height(), colour);
}

namespace {

// Relative luminance and contrast as the accessibility guidelines reckon them.
double Luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double one = Luminance(a);
    const double other = Luminance(b);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

} // namespace

QColor FocusRingColour(const QPalette& palette, const QColor& background) {
    // A little above 3:1, so that rounding to 8-bit channels never takes it below.
    constexpr double kNeeded = 3.2;
    QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    // Each step takes a tenth off every channel; black stands out from any background that
    // the selection's blue does not.
    for (int step = 0; step < 30 && Contrast(colour, background) < kNeeded; ++step)
        colour =
            QColor::fromRgbF(colour.redF() * 0.9f, colour.greenF() * 0.9f, colour.blueF() * 0.9f);
    return colour;
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// ---- TLabel

TLabel::TLabel(QWidget* parent, const QRect& bounds, const QString& caption, const QFont& font,
               int backgroundColour)
    : QWidget(parent), caption_(caption), fontColor_(WindowTextColor()),
      background_(ColorFromValue(backgroundColour)) {
    QWidget::setFont(font);
    setGeometry(bounds);
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallAccessibility();
}

void TLabel::SetCaption(const QString& caption) {
    const QString before = std::exchange(caption_, caption);
    AutoSize();
    TellTextChanged(this, before);
}

void TLabel::SetFontColor(const QColor& color) {
    fontColor_ = color;
    AutoSize();
}

void TLabel::AutoSize() {
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(caption_), metrics.height());
    update();
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setPen(fontColor_);
    painter.setFont(font());
    // A caption of one plain line is drawn from its baseline: the same pixels as laying it out
    // in the rectangle, at two thirds of the cost, which counts for a label updated often.
    const bool plainLine = std::none_of(caption_.cbegin(), caption_.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (plainLine)
        painter.drawText(QPointF(0, QFontMetricsF(font()).ascent()), caption_);
    else
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

// ---- TShape and TBevel

TShape::TShape(QWidget* parent, const QRect& bounds, int brushColour)
    : QWidget(parent), brush_(ColorFromValue(brushColour)) {
    setGeometry(bounds);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Outlines and edges are filled rectangles, not pen strokes: on a scaled screen a stroke one
// pixel wide lies half outside the control and loses half its width, a rectangle scales whole.
void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), brush_);
}

TBevel::TBevel(QWidget* parent, const QRect& bounds) : QWidget(parent) {
    setGeometry(bounds);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
    const QColor shadow(128, 128, 128);
    const QColor highlight(255, 255, 255);
    const int right = width() - 1;
    const int bottom = height() - 1;
    QPainter painter(this);
    painter.fillRect(0, 0, right, 1, shadow);
    painter.fillRect(0, 0, 1, bottom, shadow);
    painter.fillRect(right, 0, 1, height(), highlight);
    painter.fillRect(0, bottom, width(), 1, highlight);
}

// ---- TImageList

namespace {

// Drawing an opaque picture into a canvas of the same pixel format and scale only copies its
// rows; this does so without setting up a painter, which would cost more than the copy.
// False, with nothing drawn, where that does not hold.
bool CopyOpaque(QImage& canvas, const QImage& image, int x, int y) {
    const qreal scale = canvas.devicePixelRatio();
    if (image.format() != canvas.format() || image.hasAlphaChannel() || image.depth() < 8 ||
        image.colorCount() > 0 || image.devicePixelRatio() != scale || scale != qRound(scale))
        return false;
    const QRect target(QPoint(x, y) * qRound(scale), image.size());
    if (!canvas.rect().contains(target))
        return false;
    const int bytesPerPixel = image.depth() / 8;
    const auto rowBytes = static_cast<std::size_t>(image.width()) * bytesPerPixel;
    const qsizetype canvasStride = canvas.bytesPerLine();
    const qsizetype imageStride = image.bytesPerLine();
    uchar* to = canvas.scanLine(target.y()) + target.x() * bytesPerPixel;
    const uchar* from = image.constBits();
    for (int row = 0; row < image.height(); ++row, to += canvasStride, from += imageStride)
        std::memcpy(to, from, rowBytes);
    return true;
}

} // namespace

std::vector<QImage>& TImageList::Images() const {
    if (produce_) {
        images_ = produce_();
        produce_ = nullptr;
    }
    return images_;
}

void TImageList::Draw(QImage& canvas, int x, int y, int index) const {
    const QImage& image = Images().at(index);
    if (CopyOpaque(canvas, image, x, y))
        return;
    QPainter painter(&canvas);
    painter.drawImage(QPoint(x, y), image);
}

// ---- TTimer

TTimer::TTimer(QObject* parent, int interval) : QObject(parent) {
    timer_.setInterval(interval);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer)
            CallHandler([this] { OnTimer(this); });
    });
}

void TTimer::SetEnabled(bool enabled) {
    if (!enabled)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

// ---- TScrollBar, TCheckBox, TEdit, TMemo

TScrollBar::TScrollBar(QWidget* parent, const QRect& bounds, int min, int max, int smallChange,
                       int largeChange)
    : QScrollBar(Qt::Horizontal, parent) {
    setGeometry(bounds);
    setRange(min, max);
    setValue(min);
    setSingleStep(smallChange);
    setPageStep(largeChange);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (OnChange)
            CallHandler([this] { OnChange(this); });
    });
}

// Qt's horizontal scroll bar takes Left and Right the wrong way round; here the keys move the
// thumb the way their arrows point.
void TScrollBar::keyPressEvent(QKeyEvent* event) {
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}

void TScrollBar::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    wheelAngle_ += std::abs(angle.y()) >= std::abs(angle.x()) ? angle.y() : angle.x();
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    for (; wheelAngle_ >= kNotch; wheelAngle_ -= kNotch)
        triggerAction(SliderSingleStepSub);
    for (; wheelAngle_ <= -kNotch; wheelAngle_ += kNotch)
        triggerAction(SliderSingleStepAdd);
    event->accept();
}

void TScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

TCheckBox::TCheckBox(QWidget* parent, const QRect& bounds, const QString& caption,
                     int backgroundColour)
    : QCheckBox(caption, parent) {
    setGeometry(bounds);
    SetBackground(this, backgroundColour);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QCheckBox::toggled, this, [this] {
        if (OnClick)
            CallHandler([this] { OnClick(this); });
    });
}

TEdit::TEdit(QWidget* parent, const QRect& bounds, const QString& text, int maxLength)
    : QLineEdit(parent) {
    setGeometry(bounds);
    setMaxLength(maxLength);
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

// Leaves out of every edit the characters that the box does not take.
class CharFilter : public QValidator {
public:
    CharFilter(QObject* parent, std::function<bool(char32_t)> accepts)
        : QValidator(parent), accepts_(std::move(accepts)) {}

    // Half of a surrogate pair, which a full box may leave of a pasted character, is no
    // character and never taken.
    State validate(QString& input, int& position) const override {
        QString kept;
        int keptBeforeCursor = 0;
        for (int at = 0; at < input.size();) {
            const bool pair = at + 1 < input.size() && input.at(at).isHighSurrogate() &&
                              input.at(at + 1).isLowSurrogate();
            const int width = pair ? 2 : 1;
            const char32_t character = pair ? QChar::surrogateToUcs4(input.at(at), input.at(at + 1))
                                            : input.at(at).unicode();
            if (!QChar::isSurrogate(character) && accepts_(character)) {
                kept += input.mid(at, width);
                if (at < position)
                    keptBeforeCursor += width;
            }
            at += width;
        }
        if (kept.size() != input.size()) {
            input = kept;
            position = keptBeforeCursor;
        }
        return Acceptable;
    }

private:
    std::function<bool(char32_t)> accepts_;
};

} // namespace

void TEdit::SetCharFilter(std::function<bool(char32_t)> accepts) {
    setValidator(new CharFilter(this, std::move(accepts)));
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPalette(LightPalette());
    menu->popup(event->globalPos());
}

TMemo::TMemo(QWidget* parent, const QRect& bounds, const QStringList& lines)
    : QPlainTextEdit(parent) {
    setGeometry(bounds);
    setPlainText(lines.join(QLatin1Char('\n')));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, WindowTextColor());
    palette.setColor(QPalette::Disabled, QPalette::Base,
                     palette.color(QPalette::Active, QPalette::Base));
    setPalette(palette);
}

void TMemo::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    DrawFocusRing(painter, viewport()->rect(),
                  FocusRingColour(palette(), palette().color(QPalette::Active, QPalette::Base)));
}

void TMemo::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void TMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

// ---- TPaintBox

TPaintBox::TPaintBox(QWidget* parent, const QRect& bounds) : QWidget(parent) {
    setGeometry(bounds);
    InstallAccessibility();
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    canvas_ = &painter;
    struct Reset {
        QPainter*& canvas;
        ~Reset() { canvas = nullptr; }
    } reset{canvas_};
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (OnPaint)
        CallHandler([this] { OnPaint(this); });
}
