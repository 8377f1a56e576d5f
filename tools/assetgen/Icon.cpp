// SPDX-License-Identifier: MIT
#include "Icon.h"

#include "Canvas.h"

#include <array>
#include <cmath>
#include <limits>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace assetgen {

namespace {

// The design lives on a 32 x 32 grid and is scaled to each size.
constexpr double kDesign = 32.0;
// The dome is the upper half of an ellipse: x from 4.5 to 27.5, y from 6.5 down to its flat side
// at 21. That side lies inside the base's top face, so the dome seems to stand on it. drawIcon and
// iconSvg both read these constants, so a change here reaches both.
const QPointF kDomeCentre(16.0, 21.0);
constexpr double kDomeRadiusX = 11.5;
constexpr double kDomeRadiusY = 14.5;
// The two faces meet at y 23 without a gap, so their union is one rectangle, 2.5 to 29.5 by 20 to
// 26.5, which serves as the common outline.
const QRectF kBaseTop(2.5, 20.0, 27.0, 3.0);
const QRectF kBaseFront(2.5, 23.0, 27.0, 3.5);

const QColor kOutline(12, 18, 64);
const QColor kBaseOutline(40, 40, 56);
const QColor kBaseTopLight(214, 218, 230);
const QColor kBaseTopDark(172, 176, 194);
const QColor kBaseFrontLight(124, 128, 150);
const QColor kBaseFrontDark(88, 92, 112);
const QColor kHighlight(235, 245, 255);
// Translucent, with alpha 90. The SVG writes colour and opacity separately, since a colour's
// name() leaves out the alpha.
const QColor kShadow(40, 40, 70, 90);
// Symbolic icons are one colour, which desktops replace with their own.
const QColor kSymbolicColour(46, 52, 54);

// Light comes from the upper right: the dome's shading is a radial gradient whose focus lies
// up and to the right of its centre.
const QPointF kLightCentre(20.5, 11.0);
constexpr double kLightRadius = 17.0;
// Must stay inside the circle of kLightRadius about kLightCentre; it is about 1.8 units from that
// centre.
const QPointF kLightFocus(21.5, 9.5);
struct GradientStop {
    double offset;
    QColor colour;
};
// Offsets run from 0 at the focus to 1 at the circle and must rise in order. The painter and the
// SVG loop over the same table, so the two domes keep the same shading.
const std::array<GradientStop, 4> kDomeShading = {{{0.0, QColor(150, 195, 255)},
                                                   {0.3, QColor(50, 110, 240)},
                                                   {0.7, QColor(15, 45, 180)},
                                                   {1.0, QColor(5, 15, 110)}}};

// The dome's shadow on the base, to the lower left, inside the base's top face.
const QPointF kShadowCentre(14.8, kBaseTop.top() + 1.0);
// The ellipse reaches left to x 1.8, past the base's edge at 2.5, so it needs kShadowClip, which
// cuts it at x 3.
constexpr double kShadowRadiusX = 13.0;
constexpr double kShadowRadiusY = 1.8;
const QRectF kShadowClip = kBaseTop.adjusted(0.5, 0.5, -0.5, -0.5);

// The highlight: an arc inside the dome's rim, from 18 to 80 degrees.
constexpr double kHighlightInset = 2.2;
constexpr double kHighlightFrom = 18.0;
constexpr double kHighlightSweep = 62.0;
// The stroke is centred on an oval 2.2 inside the rim, so its outer edge is about 1.3 inside;
// after the outline's inner half of 0.5, a narrow strip of blue stays visible around it.
constexpr double kHighlightWidth = 1.8;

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
    // Starting at the arc's own first point, 0 degrees on the right, keeps arcTo from adding a
    // joining line. The arc runs over the top to the left, and closing the path draws the flat
    // side.
    dome.moveTo(kDomeCentre.x() + kDomeRadiusX, kDomeCentre.y());
    dome.arcTo(oval, 0, 180);
    dome.closeSubpath();
    return dome;
}

void paintBase(QPainter& painter) {
    QLinearGradient top(kBaseTop.topLeft(), kBaseTop.bottomLeft());
    top.setColorAt(0, kBaseTopLight);
    top.setColorAt(1, kBaseTopDark);
    QLinearGradient front(kBaseFront.topLeft(), kBaseFront.bottomLeft());
    front.setColorAt(0, kBaseFrontLight);
    front.setColorAt(1, kBaseFrontDark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(top);
    painter.drawRect(kBaseTop);
    painter.setBrush(front);
    painter.drawRect(kBaseFront);
    // The outline goes around both faces together, after the fills, so no line separates them and
    // neither fill covers its inner half.
    painter.setPen(QPen(kBaseOutline, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kBaseTop.united(kBaseFront));
}

void paintDome(QPainter& painter) {
    QRadialGradient body(kLightCentre, kLightRadius, kLightFocus);
    for (const GradientStop& stop : kDomeShading) {
        body.setColorAt(stop.offset, stop.colour);
    }
    // The clip applies to the shadow alone; without the restore it would also cut the dome and
    // everything painted later. The shadow comes first so that the dome hides its middle part.
    painter.save();
    painter.setClipRect(kShadowClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShadow);
    painter.drawEllipse(kShadowCentre, kShadowRadiusX, kShadowRadiusY);
    painter.restore();
    painter.setBrush(body);
    painter.setPen(QPen(kOutline, 1.0));
    painter.drawPath(domePath());
}

// The oval on which the highlight lies, inside the dome's rim.
QRectF highlightOval() {
    // With the present constants this is the rectangle at 6.7, 8.7 with size 18.6 by 24.6. It
    // keeps the dome's centre, which iconSvg relies on when it computes the arc's ends.
    return {kDomeCentre.x() - kDomeRadiusX + kHighlightInset,
            kDomeCentre.y() - kDomeRadiusY + kHighlightInset, 2 * (kDomeRadiusX - kHighlightInset),
            2 * (kDomeRadiusY - kHighlightInset)};
}

void paintHighlight(QPainter& painter) {
    const QRectF inner = highlightOval();
    QPainterPath arc;
    // Moves to the start of the arc first; otherwise arcTo would draw a line to it from the path's
    // origin.
    arc.arcMoveTo(inner, kHighlightFrom);
    arc.arcTo(inner, kHighlightFrom, kHighlightSweep);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kHighlight, kHighlightWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arc);
}

// Ignores the alpha of its input and returns an opaque colour. On a tie the earlier palette entry
// wins.
QRgb nearestPaletteColour(QRgb rgb) {
    int bestDistance = std::numeric_limits<int>::max();
    QRgb best = 0;
    for (const QColor& colour : kPalette) {
        const int dr = qRed(rgb) - colour.red();
        const int dg = qGreen(rgb) - colour.green();
        const int db = qBlue(rgb) - colour.blue();
        // A squared distance that weighs green most and blue least. For (30, 60, 180), the entry
        // (20, 50, 170) scores 300 + 400 + 200 = 900, while (40, 100, 235) scores 12750. The
        // largest possible value, 585225, fits an int easily.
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
            // Antialiased edge pixels below half opacity vanish and the others become solid, which
            // turns the soft rim into a hard one.
            if (qAlpha(pixel) < 128) {
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
            } else {
                const QColor straight = QColor::fromRgba(pixel);
                image.setPixel(x, y, nearestPaletteColour(straight.rgb()));
            }
        }
    }
}

// ---- SVG

QString number(double value) {
    // Six significant digits with trailing zeros dropped: 32.0 becomes 32. QString::number does
    // not follow the user's locale, so the decimal mark is a dot, as SVG needs.
    return QString::number(value, 'g', 6);
}

// A point of an ellipse at `degrees`, counted as QPainterPath counts them: counter-clockwise
// from the right, on the screen where y grows downwards.
QPointF ellipsePoint(QPointF centre, double radiusX, double radiusY, double degrees) {
    const double radians = qDegreesToRadians(degrees);
    // The sine is subtracted because y grows downwards. For the dome, 90 degrees gives (16, 6.5),
    // the top, and 180 gives (4.5, 21), the left end.
    return {centre.x() + radiusX * std::cos(radians), centre.y() - radiusY * std::sin(radians)};
}

QString point(QPointF p) {
    return number(p.x()) + " " + number(p.y());
}

// An elliptic arc to `to`, counter-clockwise on the screen (SVG's sweep flag 0) unless
// `clockwise`.
QString arcTo(double radiusX, double radiusY, QPointF to, bool clockwise = false) {
    // The large-arc flag is fixed at 0, so the arc must not exceed 180 degrees. At exactly 180 the
    // sweep flag alone decides which half is drawn. The start is wherever the path stands.
    return QString("A%1 %2 0 0 %3 %4")
        .arg(number(radiusX), number(radiusY), clockwise ? "1" : "0", point(to));
}

// Gives only the attributes, so the caller can add fill and stroke or use the rectangle in a clip
// path.
QString rect(const QRectF& r) {
    return QString("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
        .arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()));
}

QString verticalGradient(const QString& id, const QRectF& r, QColor from, QColor to) {
    // userSpaceOnUse makes the coordinates absolute, as in Qt's gradients. Placeholder %2 serves
    // both x1 and x2, which keeps the gradient vertical.
    return QString("    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" "
                   "y1=\"%3\" x2=\"%2\" y2=\"%4\">\n"
                   "      <stop offset=\"0\" stop-color=\"%5\"/>\n"
                   "      <stop offset=\"1\" stop-color=\"%6\"/>\n"
                   "    </linearGradient>\n")
        .arg(id, number(r.left()), number(r.top()), number(r.bottom()), from.name(), to.name());
}

QString domeShading() {
    QString text = QString("    <radialGradient id=\"dome\" gradientUnits=\"userSpaceOnUse\" "
                           "cx=\"%1\" cy=\"%2\" r=\"%3\" fx=\"%4\" fy=\"%5\">\n")
                       .arg(number(kLightCentre.x()), number(kLightCentre.y()),
                            number(kLightRadius), number(kLightFocus.x()), number(kLightFocus.y()));
    for (const GradientStop& stop : kDomeShading) {
        text += QString("      <stop offset=\"%1\" stop-color=\"%2\"/>\n")
                    .arg(number(stop.offset), stop.colour.name());
    }
    return text + "    </radialGradient>\n";
}

QString domeOutline(QPointF centre, double radiusX, double radiusY) {
    // For the icon's dome this yields M27.5 21A11.5 14.5 0 0 0 4.5 21Z: from the right end over
    // the top to the left end, then back along the flat side.
    return "M" + point(ellipsePoint(centre, radiusX, radiusY, 0)) +
           arcTo(radiusX, radiusY, ellipsePoint(centre, radiusX, radiusY, 180)) + "Z";
}

QString svgHeader(int size) {
    // The view box equals the nominal size, so one drawing unit is one pixel until the picture is
    // scaled.
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!-- SPDX-License-Identifier: MIT -->\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                   "viewBox=\"0 0 %1 %1\">\n")
        .arg(size);
}
} // namespace

QImage drawIcon(int size, IconStyle style) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the transparent ground must be filled in before
    // painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Lets the paint functions work in design units: at size 16 each unit is half a pixel, and a
    // one-unit outline is half a pixel wide.
    painter.scale(size / kDesign, size / kDesign);
    paintBase(painter);
    paintDome(painter);
    paintHighlight(painter);
    // Painting must be finished before reduceToPalette reads and rewrites the pixels, and before
    // the image is returned.
    painter.end();
    if (style == IconStyle::Crisp) {
        reduceToPalette(image);
    }
    return image;
}

QByteArray iconSvg() {
    const QRectF inner = highlightOval();
    const double innerX = inner.width() / 2;
    const double innerY = inner.height() / 2;
    // Qt takes an arc by its angles, SVG by its end points, so both ends are computed here: about
    // (24.84, 17.2) at 18 degrees and (17.61, 8.89) at 80.
    const QPointF highlightStart = ellipsePoint(kDomeCentre, innerX, innerY, kHighlightFrom);
    const QPointF highlightEnd =
        ellipsePoint(kDomeCentre, innerX, innerY, kHighlightFrom + kHighlightSweep);

    QString svg = svgHeader(int(kDesign));
    svg += "  <defs>\n";
    svg += verticalGradient("base-top", kBaseTop, kBaseTopLight, kBaseTopDark);
    svg += verticalGradient("base-front", kBaseFront, kBaseFrontLight, kBaseFrontDark);
    svg += domeShading();
    // Plays the part of the painter's clip rectangle in paintDome; the shadow ellipse refers to it
    // by this id.
    svg += QString("    <clipPath id=\"base-top-face\"><rect %1/></clipPath>\n")
               .arg(rect(kShadowClip));
    svg += "  </defs>\n";
    svg += QString("  <rect %1 fill=\"url(#base-top)\"/>\n").arg(rect(kBaseTop));
    svg += QString("  <rect %1 fill=\"url(#base-front)\"/>\n").arg(rect(kBaseFront));
    // Qt's pens join corners with a bevel; so do the outlines here.
    svg += QString("  <rect %1 fill=\"none\" stroke=\"%2\" stroke-width=\"1\" "
                   "stroke-linejoin=\"bevel\"/>\n")
               .arg(rect(kBaseTop.united(kBaseFront)), kBaseOutline.name());
    // Elements paint in document order, so the shadow must stand after the base and before the
    // dome, as in drawIcon. Alpha 90 becomes an opacity of about 0.353.
    svg += QString("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\" "
                   "fill-opacity=\"%6\" clip-path=\"url(#base-top-face)\"/>\n")
               .arg(number(kShadowCentre.x()), number(kShadowCentre.y()), number(kShadowRadiusX),
                    number(kShadowRadiusY), kShadow.name(), number(kShadow.alphaF()));
    svg += QString("  <path d=\"%1\" fill=\"url(#dome)\" stroke=\"%2\" stroke-width=\"1\" "
                   "stroke-linejoin=\"bevel\"/>\n")
               .arg(domeOutline(kDomeCentre, kDomeRadiusX, kDomeRadiusY), kOutline.name());
    svg += QString("  <path d=\"M%1%2\" fill=\"none\" stroke=\"%3\" stroke-width=\"%4\" "
                   "stroke-linecap=\"round\"/>\n")
               .arg(point(highlightStart), arcTo(innerX, innerY, highlightEnd), kHighlight.name(),
                    number(kHighlightWidth));
    svg += "</svg>\n";
    return svg.toUtf8();
}

QByteArray symbolicIconSvg() {
    // Whole pixels of the 16-pixel grid, in the proportions of the icon: a dome as wide as
    // the base less a pixel each side, a pixel's gap between the two so that they read apart.
    const QPointF centre(8, 10);
    // The dome spans x 2 to 14 and y 3 to 10, the base x 1 to 15 and y 11 to 14, which leaves the
    // one-pixel gap between y 10 and 11.
    const double radiusX = 6;
    const double radiusY = 7;
    const QRectF base(1, 11, 14, 3);
    // The highlight, cut out of the dome as a band between two smaller ellipses.
    const double outerInset = 1.25;
    // Measured from the dome's rim like outerInset, and larger, so the band is 1.25 wide. The
    // ellipses get radii of 4.75 by 5.75 and 3.5 by 4.5.
    const double innerInset = 2.5;
    const double from = kHighlightFrom;
    const double to = kHighlightFrom + kHighlightSweep;
    const double outerX = radiusX - outerInset;
    const double outerY = radiusY - outerInset;
    const double innerX = radiusX - innerInset;
    const double innerY = radiusY - innerInset;
    // Runs along the outer ellipse from 18 to 80 degrees, steps in to the inner one and returns
    // clockwise to 18, so the band closes without crossing itself.
    const QString highlight =
        "M" + point(ellipsePoint(centre, outerX, outerY, from)) +
        arcTo(outerX, outerY, ellipsePoint(centre, outerX, outerY, to)) + "L" +
        point(ellipsePoint(centre, innerX, innerY, to)) +
        arcTo(innerX, innerY, ellipsePoint(centre, innerX, innerY, from), true) + "Z";

    QString svg = svgHeader(16);
    svg += QString("  <g fill=\"%1\">\n").arg(kSymbolicColour.name());
    // Dome and band are parts of one path. The band lies wholly inside the dome, so the even-odd
    // rule counts it twice and leaves a hole, and the ground shows through without a second
    // colour.
    svg += QString("    <path d=\"%1%2\" fill-rule=\"evenodd\"/>\n")
               .arg(domeOutline(centre, radiusX, radiusY), highlight);
    svg += QString("    <rect %1/>\n").arg(rect(base));
    svg += "  </g>\n</svg>\n";
    return svg.toUtf8();
}

} // namespace assetgen
