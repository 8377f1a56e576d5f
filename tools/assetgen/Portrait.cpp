// SPDX-License-Identifier: MIT
#include "Portrait.h"

#include "Canvas.h"

#include <array>
#include <cmath>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace assetgen {

namespace {

// Paints a cartoon head and shoulders before a sunburst with confetti, inside a gold frame.
// drawPortrait calls the paint functions from back to front on one painter, and many parts rely on
// later ones to hide their edges. The scene is clipped to the frame's opening, and the frame
// follows once that clip is gone. Each function sets the pen and brush it needs, so none depends
// on what the one before left behind. Positions are logical units, independent of the scale.
constexpr double kFrameWidth = 8.0;
const QRectF kOpening(kFrameWidth, kFrameWidth, kPortraitWidth - 2 * kFrameWidth,
                      kPortraitHeight - 2 * kFrameWidth);
// The sunburst, confetti, ears and face oval follow this point, but hair, eyes, nose, mouth and
// cheeks have fixed coordinates. Moving it alone would pull the face apart.
const QPointF kHeadCentre(60.0, 66.0);
constexpr double kHeadRadiusX = 28.5;
constexpr double kHeadRadiusY = 32.5;

const QColor kInk(92, 52, 30);
const QColor kSkin(250, 212, 174);
const QColor kHair(118, 64, 30);

QPen inkPen(double width) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void paintFrame(QPainter& painter) {
    const QRectF outer(0, 0, kPortraitWidth, kPortraitHeight);
    QLinearGradient gold(outer.topLeft(), outer.bottomRight());
    gold.setColorAt(0.0, QColor(232, 186, 92));
    gold.setColorAt(0.5, QColor(196, 144, 56));
    gold.setColorAt(1.0, QColor(150, 100, 36));
    // A QPainterPath fills by the odd-even rule by default, so the second rectangle becomes a
    // hole. Without it the gold would cover the finished portrait.
    QPainterPath ring;
    ring.addRect(outer);
    ring.addRect(kOpening);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gold);
    painter.drawPath(ring);
    // Bevels: light on the outer top and left edge, dark on the inner one.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 226, 150), 1.0));
    // Lines one unit wide and centred on 0.5 fill exactly the outermost unit of the frame.
    painter.drawPolyline(QPolygonF({QPointF(0.5, kPortraitHeight - 1.0), QPointF(0.5, 0.5),
                                    QPointF(kPortraitWidth - 1.0, 0.5)}));
    painter.setPen(QPen(QColor(110, 70, 20), 1.0));
    painter.drawPolyline(QPolygonF({QPointF(1.0, kPortraitHeight - 0.5),
                                    QPointF(kPortraitWidth - 0.5, kPortraitHeight - 0.5),
                                    QPointF(kPortraitWidth - 0.5, 1.0)}));
    painter.setPen(QPen(QColor(255, 232, 170), 1.0));
    // This light line covers the band 3 to 4 units outside the opening, and the dark one below
    // covers 0 to 1, so neither reaches into the picture.
    painter.drawRect(kOpening.adjusted(-3.5, -3.5, 3.5, 3.5));
    painter.setPen(QPen(QColor(96, 60, 18), 1.0));
    painter.drawRect(kOpening.adjusted(-0.5, -0.5, 0.5, 0.5));
}

void paintSunburst(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 243, 204));
    painter.drawRect(kOpening);
    constexpr int rays = 18;
    painter.setBrush(QColor(253, 226, 160));
    // The circle is split into 18 sectors of 20 degrees and every second one is painted, which
    // gives nine rays with the background showing between them.
    for (int i = 0; i < rays; i += 2) {
        QPainterPath wedge;
        wedge.moveTo(kHeadCentre);
        // The path stands at the head's centre, so arcTo first draws a line out to the arc, and
        // closing the path returns to the centre. Whatever passes the opening is cut by the clip
        // set in drawPortrait.
        wedge.arcTo(QRectF(kHeadCentre - QPointF(150, 150), QSizeF(300, 300)), i * 360.0 / rays,
                    360.0 / rays);
        wedge.closeSubpath();
        painter.drawPath(wedge);
    }
    QRadialGradient glow(kHeadCentre, 70);
    glow.setColorAt(0.0, QColor(255, 255, 240, 200));
    // Fully transparent at 70 units. The gradient keeps its last colour beyond that, so the outer
    // parts of the opening stay unchanged although the whole of it is filled.
    glow.setColorAt(1.0, QColor(255, 255, 240, 0));
    painter.setBrush(glow);
    painter.drawRect(kOpening);
}

void paintConfetti(QPainter& painter) {
    static const std::array<QColor, 5> colours = {QColor(230, 70, 90), QColor(60, 150, 230),
                                                  QColor(80, 180, 90), QColor(240, 170, 40),
                                                  QColor(170, 90, 200)};
    Rng rng(0xC0FFEE42ULL);
    painter.setPen(Qt::NoPen);
    int placed = 0;
    // Counts only pieces that were painted; a rejected place leads to another try. The test zones
    // must leave enough free room in the opening, or the loop would not end.
    while (placed < 22) {
        const QPointF at(rng.between(kOpening.left() + 3, kOpening.right() - 3),
                         rng.between(kOpening.top() + 3, kOpening.bottom() - 3));
        const QColor colour = colours.at(static_cast<size_t>(rng.below(5)));
        const double angle = rng.between(0, 180);
        const bool dot = rng.uniform() < 0.35;
        const QPointF fromHead = at - kHeadCentre;
        // An ellipse about 9.5 units larger than the head each way. A piece at (90, 66) gives 30 /
        // 38 = 0.79 and is dropped; one at (100, 66) gives 1.05 and stays.
        const bool behindHead = std::hypot(fromHead.x() / 38.0, fromHead.y() / 42.0) < 1.0;
        if (behindHead || at.y() > 104) {
            continue;
        }
        painter.save();
        // Moves the origin to the piece before turning, so that it spins about its own middle;
        // both shapes below are centred on the origin. The restore undoes this for the next piece.
        painter.translate(at);
        painter.rotate(angle);
        painter.setBrush(colour);
        if (dot) {
            painter.drawEllipse(QPointF(0, 0), 1.4, 1.4);
        } else {
            painter.drawRect(QRectF(-2.2, -0.9, 4.4, 1.8));
        }
        painter.restore();
        ++placed;
    }
}

void paintBody(QPainter& painter) {
    QPainterPath body;
    // The body is symmetrical about x 60, the head's centre line.
    body.moveTo(12, 150);
    body.lineTo(12, 134);
    body.cubicTo(12, 118, 26, 109, 46, 105);
    body.lineTo(74, 105);
    body.cubicTo(94, 109, 108, 118, 108, 134);
    body.lineTo(108, 150);
    body.closeSubpath();
    QLinearGradient cloth(QPointF(12, 0), QPointF(108, 0));
    cloth.setColorAt(0.0, QColor(30, 110, 128));
    cloth.setColorAt(0.4, QColor(52, 158, 170));
    cloth.setColorAt(1.0, QColor(26, 100, 118));
    painter.setBrush(cloth);
    painter.setPen(inkPen(1.2));
    painter.drawPath(body);

    // Neck, with the chin's shadow on it.
    QLinearGradient neckShade(QPointF(0, 94), QPointF(0, 110));
    neckShade.setColorAt(0.0, kSkin.darker(125));
    neckShade.setColorAt(1.0, kSkin.darker(108));
    painter.setBrush(neckShade);
    // Left open at the top: the fill closes it, but no line is drawn there. The face oval, painted
    // later, covers that edge.
    QPainterPath neck;
    neck.moveTo(50, 92);
    neck.lineTo(50, 106);
    neck.lineTo(60, 117);
    neck.lineTo(70, 106);
    neck.lineTo(70, 92);
    painter.drawPath(neck);

    painter.setBrush(QColor(250, 250, 246));
    // The two collar halves meet at (60, 117), the neck's lowest point, and are painted after the
    // neck so that they overlap its sides.
    painter.drawPolygon(
        QPolygonF({QPointF(47, 103), QPointF(60, 117), QPointF(53, 124), QPointF(40, 109)}));
    painter.drawPolygon(
        QPolygonF({QPointF(73, 103), QPointF(60, 117), QPointF(67, 124), QPointF(80, 109)}));
}

void paintRosette(QPainter& painter) {
    // The ribbons and medal are placed relative to this point, so the rosette can be moved here
    // alone. The ribbons come first, and the disc then hides their upper ends.
    const QPointF centre(84, 123);
    painter.setPen(inkPen(0.9));
    painter.setBrush(QColor(214, 48, 60));
    painter.drawPolygon(
        QPolygonF({centre + QPointF(-4, 2), centre + QPointF(-7, 15), centre + QPointF(-3.5, 12.5),
                   centre + QPointF(-1, 15), centre + QPointF(0, 3)}));
    painter.setBrush(QColor(52, 96, 200));
    painter.drawPolygon(
        QPolygonF({centre + QPointF(0, 3), centre + QPointF(1, 15), centre + QPointF(3.5, 12.5),
                   centre + QPointF(7, 15), centre + QPointF(4, 2)}));
    QRadialGradient gold(centre + QPointF(-1.5, -1.5), 7);
    gold.setColorAt(0.0, QColor(255, 236, 140));
    gold.setColorAt(1.0, QColor(214, 156, 30));
    painter.setBrush(gold);
    painter.drawEllipse(centre, 6.0, 6.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(170, 116, 20), 0.8));
    painter.drawEllipse(centre, 3.6, 3.6);
}

void paintEars(QPainter& painter) {
    painter.setPen(inkPen(1.2));
    painter.setBrush(kSkin.darker(104));
    for (const double side : {-1.0, 1.0}) {
        // The ears are centred on the left and right ends of the head's oval. paintFace must run
        // later, to cover their inner halves.
        const QPointF ear(kHeadCentre.x() + side * kHeadRadiusX, 70);
        painter.drawEllipse(ear, 5.5, 7.5);
    }
    painter.setPen(inkPen(0.9));
    painter.setBrush(Qt::NoBrush);
    for (const double side : {-1.0, 1.0}) {
        const QPointF ear(kHeadCentre.x() + side * (kHeadRadiusX + 1.2), 70);
        // drawArc counts in sixteenths of a degree, counter-clockwise from the right. The left
        // ear's arc starts at 60 degrees and runs half a turn to 240, around its outer side.
        painter.drawArc(QRectF(ear - QPointF(2.5, 3.5), QSizeF(5, 7)),
                        side < 0 ? 60 * 16 : -120 * 16, 180 * 16);
    }
}

void paintFace(QPainter& painter) {
    // The centre is moved up and to the left, so the skin darkens towards the lower right.
    QRadialGradient skin(kHeadCentre + QPointF(-8, -12), 44);
    skin.setColorAt(0.0, kSkin.lighter(106));
    skin.setColorAt(0.6, kSkin);
    skin.setColorAt(1.0, kSkin.darker(118));
    painter.setBrush(skin);
    painter.setPen(inkPen(1.3));
    painter.drawEllipse(kHeadCentre, kHeadRadiusX, kHeadRadiusY);

    painter.setPen(Qt::NoPen);
    // Translucent, so the skin's shading shows through the cheeks.
    painter.setBrush(QColor(244, 130, 130, 110));
    painter.drawEllipse(QPointF(41, 81), 6.0, 4.0);
    painter.drawEllipse(QPointF(79, 81), 6.0, 4.0);
}

void paintHair(QPainter& painter) {
    QPainterPath cap;
    // Slightly larger than the head: its top is at y 31.5, the head's at 33.5, so the hair covers
    // the skull's outline.
    cap.addEllipse(QPointF(60, 63), 31.0, 31.5);
    QPainterPath below;
    // Outlines the area to cut away. Its upper edge is the wavy fringe, and its lower edge at y
    // 120 lies well below the cap's end at 94.5, so only the hair above the fringe remains.
    below.moveTo(24, 72);
    below.lineTo(31, 66);
    below.quadTo(31, 49, 38, 46);
    below.quadTo(44, 49.5, 48, 43);
    below.quadTo(54, 48.5, 60, 42);
    below.quadTo(66, 48.5, 72, 43);
    below.quadTo(77, 49.5, 82, 46);
    below.quadTo(89, 49, 89, 66);
    below.lineTo(96, 72);
    below.lineTo(96, 120);
    below.lineTo(24, 120);
    below.closeSubpath();
    QPainterPath hair = cap.subtracted(below);
    // A tuft that will not lie flat.
    QPainterPath tuft;
    // The tuft's foot lies inside the cap, so uniting the two gives one shape with no line across
    // the join.
    tuft.moveTo(55, 33);
    tuft.cubicTo(54, 24, 62, 21, 66, 25);
    tuft.cubicTo(61, 24, 59, 28, 63, 33);
    tuft.closeSubpath();
    hair = hair.united(tuft);

    QLinearGradient shine(QPointF(40, 30), QPointF(80, 60));
    shine.setColorAt(0.0, kHair.lighter(135));
    shine.setColorAt(1.0, kHair.darker(115));
    painter.setBrush(shine);
    painter.setPen(inkPen(1.2));
    painter.drawPath(hair);
    painter.setPen(QPen(kHair.lighter(160), 1.1, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath gleam;
    gleam.moveTo(44, 38);
    gleam.quadTo(52, 33, 60, 33.5);
    painter.drawPath(gleam);
}

void paintEyes(QPainter& painter) {
    for (const double x : {48.0, 72.0}) {
        painter.setPen(inkPen(1.1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x, 64), 6.0, 7.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(70, 110, 40));
        // Both eyes use the same offset to the right instead of mirrored ones, so they look the
        // same way. White, iris, pupil and glint must be painted in this order, since each lies on
        // the one before.
        painter.drawEllipse(QPointF(x + 0.5, 65.0), 3.8, 4.2);
        painter.setBrush(QColor(20, 16, 12));
        painter.drawEllipse(QPointF(x + 0.5, 65.3), 2.1, 2.4);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x + 1.7, 63.5), 1.2, 1.2);

        QPainterPath brow;
        brow.moveTo(x - 6.5, 54.5);
        // The curve only approaches its control point: the brow peaks at y 51.75, halfway between
        // 54.5 and 49.
        brow.quadTo(x, 49.0, x + 6.5, 54.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kHair.darker(120), 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(brow);
    }
}

void paintNose(QPainter& painter) {
    painter.setPen(inkPen(1.0));
    painter.setBrush(kSkin.darker(110));
    painter.drawEllipse(QPointF(60, 75), 4.2, 3.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 240, 225));
    painter.drawEllipse(QPointF(58.6, 73.8), 1.2, 0.9);
}

void paintMouth(QPainter& painter) {
    QPainterPath mouth;
    mouth.moveTo(45, 83);
    mouth.quadTo(60, 87, 75, 83);
    mouth.cubicTo(73, 98, 47, 98, 45, 83);
    mouth.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 30, 36));
    painter.drawPath(mouth);

    painter.save();
    // Replaces the clip on the opening for the time being, and the restore brings that one back.
    // It is needed because the teeth and tongue overlap the lips: the tongue reaches y 100.5,
    // while the mouth ends at about 94.
    painter.setClipPath(mouth);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(40, 80, 40, 7.5));
    painter.setBrush(QColor(232, 110, 120));
    painter.drawEllipse(QPointF(60, 96), 8.0, 4.5);
    painter.restore();

    // The outline is drawn again over the teeth and tongue, after the clip is lifted; inside it,
    // the outer half of the line would be lost.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(inkPen(1.3));
    painter.drawPath(mouth);
    // Dimples at the corners of the grin.
    painter.setPen(inkPen(1.0));
    painter.drawArc(QRectF(41.5, 80, 4, 5), 100 * 16, 130 * 16);
    painter.drawArc(QRectF(74.5, 80, 4, 5), -50 * 16, 130 * 16);
}

} // namespace

QImage drawPortrait(int scale) {
    // The same colour as the sunburst's background.
    QImage image = makeImage(QSize(kPortraitWidth, kPortraitHeight), scale, QColor(255, 243, 204));
    QPainter painter;
    beginLogical(painter, image, scale, true);
    painter.save();
    // The rays, and other parts too large for the opening, count on this clip.
    painter.setClipRect(kOpening);
    paintSunburst(painter);
    paintConfetti(painter);
    paintBody(painter);
    paintRosette(painter);
    paintEars(painter);
    paintFace(painter);
    paintHair(painter);
    paintEyes(painter);
    paintNose(painter);
    paintMouth(painter);
    painter.restore();
    // Must follow the restore, since the clip to the opening would cut the frame away.
    paintFrame(painter);
    painter.end();
    return image;
}

} // namespace assetgen
