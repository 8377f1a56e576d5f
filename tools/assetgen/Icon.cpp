#include "Icon.h"

#include "Canvas.h"

#include <array>
#include <limits>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace assetgen {

namespace {

// The design lives on a 32 x 32 grid and is scaled to each size.
constexpr double kDesign = 32.0;
const QPointF kDomeCentre(16.0, 21.0);
constexpr double kDomeRadiusX = 11.5;
constexpr double kDomeRadiusY = 14.5;
const QRectF kBaseTop(2.5, 20.0, 27.0, 3.0);
const QRectF kBaseFront(2.5, 23.0, 27.0, 3.5);

const QColor kOutline(12, 18, 64);

// The crisp icon's colours besides full transparency.
const std::array<QColor, 15> kPalette = {
    QColor(0, 0, 0),       QColor(12, 18, 64),    QColor(0, 0, 128),     QColor(20, 50, 170),
    QColor(0, 0, 255),     QColor(40, 100, 235),  QColor(90, 150, 255),  QColor(160, 200, 255),
    QColor(235, 245, 255), QColor(64, 64, 80),    QColor(100, 104, 124), QColor(140, 144, 164),
    QColor(180, 184, 200), QColor(212, 216, 228), QColor(40, 40, 56)};

QPainterPath domePath() {
    const QRectF oval(kDomeCentre.x() - kDomeRadiusX, kDomeCentre.y() - kDomeRadiusY,
                      2 * kDomeRadiusX, 2 * kDomeRadiusY);
    QPainterPath dome;
    dome.moveTo(kDomeCentre.x() + kDomeRadiusX, kDomeCentre.y());
    dome.arcTo(oval, 0, 180);
    dome.closeSubpath();
    return dome;
}

void paintBase(QPainter& painter) {
    QLinearGradient top(kBaseTop.topLeft(), kBaseTop.bottomLeft());
    top.setColorAt(0, QColor(214, 218, 230));
    top.setColorAt(1, QColor(172, 176, 194));
    QLinearGradient front(kBaseFront.topLeft(), kBaseFront.bottomLeft());
    front.setColorAt(0, QColor(124, 128, 150));
    front.setColorAt(1, QColor(88, 92, 112));
    painter.setPen(Qt::NoPen);
    painter.setBrush(top);
    painter.drawRect(kBaseTop);
    painter.setBrush(front);
    painter.drawRect(kBaseFront);
    painter.setPen(QPen(QColor(40, 40, 56), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kBaseTop.united(kBaseFront));
}

void paintDome(QPainter& painter) {
    // Light comes from the upper right.
    QRadialGradient body(QPointF(20.5, 11.0), 17.0, QPointF(21.5, 9.5));
    body.setColorAt(0.0, QColor(150, 195, 255));
    body.setColorAt(0.3, QColor(50, 110, 240));
    body.setColorAt(0.7, QColor(15, 45, 180));
    body.setColorAt(1.0, QColor(5, 15, 110));
    // The dome's shadow falls on the base, to the lower left.
    painter.save();
    painter.setClipRect(kBaseTop.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 70, 90));
    painter.drawEllipse(QPointF(14.8, kBaseTop.top() + 1.0), 13.0, 1.8);
    painter.restore();
    painter.setBrush(body);
    painter.setPen(QPen(kOutline, 1.0));
    painter.drawPath(domePath());
}

void paintHighlight(QPainter& painter) {
    const QRectF inner(kDomeCentre.x() - kDomeRadiusX + 2.2, kDomeCentre.y() - kDomeRadiusY + 2.2,
                       2 * (kDomeRadiusX - 2.2), 2 * (kDomeRadiusY - 2.2));
    QPainterPath arc;
    arc.arcMoveTo(inner, 18);
    arc.arcTo(inner, 18, 62);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(235, 245, 255), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arc);
}

QRgb nearestPaletteColour(QRgb rgb) {
    int bestDistance = std::numeric_limits<int>::max();
    QRgb best = 0;
    for (const QColor& colour : kPalette) {
        const int dr = qRed(rgb) - colour.red();
        const int dg = qGreen(rgb) - colour.green();
        const int db = qBlue(rgb) - colour.blue();
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = colour.rgb();
        }
    }
    return best;
}

// Hard edges and the fixed palette: every pixel is either fully transparent
// or one of the palette's colours.
void reduceToPalette(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128) {
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
            } else {
                const QColor straight = QColor::fromRgba(pixel);
                image.setPixel(x, y, nearestPaletteColour(straight.rgb()));
            }
        }
    }
}

} // namespace

QImage drawIcon(int size, IconStyle style) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(size / kDesign, size / kDesign);
    paintBase(painter);
    paintDome(painter);
    paintHighlight(painter);
    painter.end();
    if (style == IconStyle::Crisp) {
        reduceToPalette(image);
    }
    return image;
}

} // namespace assetgen
