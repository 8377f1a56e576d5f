// SPDX-License-Identifier: MIT
#include "HelpPictures.h"

#include "Canvas.h"
#include "CellPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <QPolygonF>

namespace assetgen {

namespace {

const QColor kWindowColour(170, 170, 187);

using Region = std::function<bool(QPointF)>;

// Sets every pixel whose centre, in logical coordinates, lies in `region`
// and `clip`. No antialiasing: the help pictures have crisp edges at any
// scale, and a shape one logical pixel wide is `scale` pixels wide.
void fillRegion(QImage& image, int scale, const QRectF& clip, const Region& region, QColor colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPointF centre((x + 0.5) / scale, (y + 0.5) / scale);
            if (clip.contains(centre) && region(centre)) {
                image.setPixel(x, y, colour.rgb());
            }
        }
    }
}

double distanceToSegment(QPointF point, QPointF from, QPointF to) {
    const QPointF along = to - from;
    const double length2 = QPointF::dotProduct(along, along);
    const double t = std::clamp(QPointF::dotProduct(point - from, along) / length2, 0.0, 1.0);
    const QPointF nearest = from + t * along;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

double distanceToEdge(QPointF point, const QPolygonF& polygon) {
    double nearest = std::numeric_limits<double>::max();
    for (int i = 0; i < polygon.size(); ++i) {
        nearest = std::min(nearest,
                           distanceToSegment(point, polygon[i], polygon[(i + 1) % polygon.size()]));
    }
    return nearest;
}

Region inside(const QPolygonF& polygon) {
    return [polygon](QPointF p) { return polygon.containsPoint(p, Qt::OddEvenFill); };
}

Region borderOf(const QPolygonF& polygon, double width) {
    return [polygon, width](QPointF p) {
        return polygon.containsPoint(p, Qt::OddEvenFill) && distanceToEdge(p, polygon) < width;
    };
}

QPolygonF pointerOutline(QPointF tip) {
    const QPolygonF shape(
        {{0, 0}, {0, 16.2}, {3.9, 12.6}, {6.8, 18.6}, {9.4, 17.5}, {6.6, 11.8}, {11.6, 11.8}});
    return shape.translated(tip);
}

// A sparkle of `points` long arms with short arms between them.
QPolygonF starburst(QPointF centre, double longArm, double shortArm, double inner, int points) {
    QPolygonF star;
    for (int i = 0; i < 4 * points; ++i) {
        const double angle = M_PI * i / (2 * points) - M_PI / 2;
        const double radius = i % 2 == 1 ? inner : (i % 4 == 0 ? longArm : shortArm);
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return star;
}

void paintClickRays(QImage& image, int scale, const QRectF& clip, QPointF centre) {
    constexpr int rays = 8;
    for (int i = 0; i < rays; ++i) {
        const double angle = 2 * M_PI * (i + 0.5) / rays;
        const QPointF direction(std::cos(angle), std::sin(angle));
        const QPointF from = centre + 5.0 * direction;
        const QPointF to = centre + 6.8 * direction;
        fillRegion(
            image, scale, clip,
            [from, to](QPointF p) { return distanceToSegment(p, from, to) < 0.55; }, Qt::black);
    }
}

// A shaft 17 rows high (17 .. 33) from x 8 to the head, a head 34 high at
// x 25 narrowing to its tip at pixel (42, 25).
QPolygonF arrowOutline() {
    // Rows are centred on y 25.5, the middle of pixel row 25.
    constexpr double middle = 25.5;
    return QPolygonF({{8, middle - 8.5},
                      {25, middle - 8.5},
                      {25, middle - 17},
                      {43, middle},
                      {25, middle + 17},
                      {25, middle + 8.5},
                      {8, middle + 8.5}});
}

QColor mottledRed(QPointF at) {
    const double coarse = valueNoise(at.x(), at.y(), 3.2, 0xA770u);
    const double fine = valueNoise(at.x(), at.y(), 1.4, 0xB0B0u);
    const double value = 0.65 * coarse + 0.35 * fine;
    if (value < 0.36) {
        return QColor(51, 0, 0);
    }
    if (value < 0.5) {
        return QColor(102, 0, 0);
    }
    if (value < 0.62) {
        return QColor(102, 51, 0);
    }
    return QColor(153, 51, 51);
}

} // namespace

QImage drawHelpClick(int scale) {
    TilePicture tile = drawTile(1, scale);
    // The pixel the pointer's tip covers: the middle of the numeral's top row.
    const QPoint tipPixel(static_cast<int>(std::round(tile.numeralInk.center().x())),
                          static_cast<int>(std::floor(tile.numeralInk.top())));
    const QPointF tipCentre = QPointF(tipPixel) + QPointF(0.5, 0.5);
    paintClickRays(tile.image, scale, kCellFace, tipCentre);
    fillRegion(tile.image, scale, kCellFace, inside(starburst(tipCentre, 5.2, 3.2, 1.2, 4)),
               QColor(255, 224, 0));
    // The outline's corner lies just outside the tip pixel, so that the tip is
    // a single pixel and every edge is one logical pixel wide.
    const QPolygonF pointer = pointerOutline(QPointF(tipPixel) + QPointF(-0.1, -0.9));
    fillRegion(tile.image, scale, kCellFace, inside(pointer), Qt::white);
    fillRegion(tile.image, scale, kCellFace, borderOf(pointer, 0.9), Qt::black);
    return tile.image;
}

QImage drawHelpArrow(int scale) {
    QImage image = makeImage(QSize(50, 50), scale, kWindowColour);
    const QPolygonF arrow = arrowOutline();
    const QRectF all(0, 0, 50, 50);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPointF centre((x + 0.5) / scale, (y + 0.5) / scale);
            if (arrow.containsPoint(centre, Qt::OddEvenFill)) {
                image.setPixel(x, y, mottledRed(centre).rgb());
            }
        }
    }
    fillRegion(image, scale, all, borderOf(arrow, 0.9), QColor(51, 0, 0));
    return image;
}

} // namespace assetgen
