// SPDX-License-Identifier: MIT
#include "Heap.h"

#include "Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <QPainterPath>
#include <QRadialGradient>
#include <vector>

namespace assetgen {

namespace {

// Paints a small pile of assorted objects, the same way at any position in the pile. An object
// count and a seed come in; arrangeHeap gives each object a slot, a kind and some random
// variation, and sorts them back to front. paintHeap then walks that list and hands each object to
// the painter function for its kind. One random generator runs through both stages, so the
// arrangement takes its numbers first and the lumps continue from there.
enum class Kind { Stone, Crystal, Lump, Twig, Ball };

struct HeapObject {
    Kind kind;
    QPointF centre;
    double radius;
    double angle; // degrees
    // Reduced modulo the palette's count in baseColour. It is drawn with below(6), and 6 is a
    // multiple of 1, 2 and 3, so the modulo itself favours no colour.
    int variant;  // which of the kind's colours
    double tint;  // -1 .. 1, a small shift of brightness
};

// Places in the order the heap fills them: the bottom row from the middle
// out, then up the sides, so the objects stay visible beside the numeral.
struct Slot {
    double x, y, radius;
};
// The order matters: kindAt treats the first five entries as the bottom row. There are ten, so a
// larger object count makes at() throw in arrangeHeap. The last slot lies in the middle and is
// used only by a heap of ten.
const std::array<Slot, 10> kSlots = {{
    {15.5, 23.9, 2.9},
    {10.4, 24.0, 2.8},
    {20.6, 24.0, 2.8},
    {5.7, 23.9, 2.6},
    {25.3, 23.9, 2.6},
    {7.4, 19.3, 2.6},
    {23.6, 19.3, 2.6},
    {5.4, 14.6, 2.4},
    {25.6, 14.6, 2.4},
    {15.5, 19.8, 2.6},
}};

// Holds up to three colours. Entries from `count` on are default-made, invalid colours, so an
// index must stay below `count`.
struct Palette {
    std::array<QColor, 3> colours;
    int count;
};

QColor baseColour(const HeapObject& object) {
    static const Palette stones = {{QColor(150, 144, 134), QColor(128, 134, 146)}, 2};
    static const Palette crystals = {
        {QColor(140, 172, 208), QColor(132, 184, 150), QColor(170, 150, 204)}, 3};
    static const Palette lumps = {{QColor(178, 142, 90), QColor(150, 126, 100)}, 2};
    static const Palette twigs = {{QColor(124, 86, 52)}, 1};
    static const Palette balls = {{QColor(182, 74, 66)}, 1};
    const Palette* palette = &stones;
    switch (object.kind) {
    case Kind::Crystal:
        palette = &crystals;
        break;
    case Kind::Lump:
        palette = &lumps;
        break;
    case Kind::Twig:
        palette = &twigs;
        break;
    case Kind::Ball:
        palette = &balls;
        break;
    case Kind::Stone:
        break;
    }
    // With variant 5, crystals take colour 5 % 3 = 2, stones and lumps 5 % 2 = 1, and twigs and
    // balls their single colour 0.
    const QColor colour = palette->colours.at(static_cast<size_t>(object.variant % palette->count));
    // The cast cuts towards zero: tint 0.73 gives 7 and lighter(107), tint -0.73 gives -7 and
    // darker(107). Tints between -0.1 and 0.1 leave the colour as it is.
    const int shift = static_cast<int>(object.tint * 10);
    return shift >= 0 ? colour.lighter(100 + shift) : colour.darker(100 - shift);
}

QPen outlinePen(QColor base) {
    return QPen(base.darker(210), 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Light falls from the upper left onto every object.
QRadialGradient shading(const HeapObject& object, QColor base) {
    const double r = object.radius;
    // The light's centre sits about 0.67 r from the object's centre, so the far rim of a round
    // object is about 1.67 r away. A radius of 1.7 r therefore brings the darkest tone just to
    // that rim.
    QRadialGradient light(object.centre + QPointF(-0.45 * r, -0.5 * r), 1.7 * r);
    light.setColorAt(0.0, base.lighter(145));
    light.setColorAt(0.5, base);
    light.setColorAt(1.0, base.darker(155));
    return light;
}

// Takes points relative to the object's centre. QTransform applies the last added step first, so
// the points turn about the origin and then move to their place; swapping the two calls would
// swing the object around the tile's corner.
QPolygonF rotatedPolygon(const std::vector<QPointF>& points, const HeapObject& object) {
    QTransform place;
    place.translate(object.centre.x(), object.centre.y());
    place.rotate(object.angle);
    QPolygonF polygon;
    for (const QPointF& point : points) {
        polygon << place.map(point);
    }
    return polygon;
}

void paintStone(QPainter& painter, const HeapObject& object) {
    const double r = object.radius;
    const QColor base = baseColour(object);
    painter.save();
    // Moving the origin to the centre and back makes the stone turn about itself. The angle of up
    // to 40 degrees shrinks to 12, which also keeps the light, turned along with the painter,
    // close to the upper left.
    painter.translate(object.centre);
    painter.rotate(object.angle * 0.3);
    painter.translate(-object.centre);
    painter.setPen(outlinePen(base));
    painter.setBrush(shading(object, base));
    painter.drawEllipse(object.centre, 1.12 * r, 0.84 * r);
    painter.restore();
}

void paintCrystal(QPainter& painter, const HeapObject& object) {
    const double r = object.radius;
    const QColor base = baseColour(object);
    const std::vector<QPointF> outline = {{0, -1.3 * r},        {0.66 * r, -0.5 * r},
                                          {0.66 * r, 0.8 * r},  {0, 1.1 * r},
                                          {-0.66 * r, 0.8 * r}, {-0.66 * r, -0.5 * r}};
    const std::vector<QPointF> litFacet = {
        {0, -1.3 * r}, {0, 1.1 * r}, {-0.66 * r, 0.8 * r}, {-0.66 * r, -0.5 * r}};
    // Half the angle, at most 20 degrees either way, keeps the crystal standing. The outline is
    // stroked after both fills so that the lit facet cannot cover half of it.
    const HeapObject upright{object.kind,        object.centre,  r,
                             object.angle * 0.5, object.variant, object.tint};
    painter.setPen(Qt::NoPen);
    painter.setBrush(base.darker(115));
    painter.drawPolygon(rotatedPolygon(outline, upright));
    painter.setBrush(base.lighter(135));
    painter.drawPolygon(rotatedPolygon(litFacet, upright));
    painter.setPen(outlinePen(base));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(rotatedPolygon(outline, upright));
}

void paintLump(QPainter& painter, const HeapObject& object, Rng& rng) {
    const double r = object.radius;
    constexpr int corners = 7;
    std::vector<QPointF> points;
    for (int i = 0; i < corners; ++i) {
        const double turn = 2 * M_PI * i / corners;
        // One random number per corner makes the shape uneven. These seven draws come from the
        // heap's shared generator, so each lump also changes the numbers that later lumps get.
        const double reach = r * rng.between(0.85, 1.12);
        points.emplace_back(reach * std::cos(turn), 0.82 * reach * std::sin(turn));
    }
    const QPolygonF corner = rotatedPolygon(points, object);
    // Round the corners off by running the curve through the edge midpoints.
    QPainterPath blob;
    auto middle = [&corner](int i) { return (corner[i] + corner[(i + 1) % corners]) / 2; };
    // Starts between corner 6 and corner 0. Each curve then bends towards corner i and ends at the
    // next midpoint, and the last one ends at middle(6), the starting point, so the blob closes
    // without a seam.
    blob.moveTo(middle(corners - 1));
    for (int i = 0; i < corners; ++i) {
        blob.quadTo(corner[i], middle(i));
    }
    const QColor base = baseColour(object);
    painter.setPen(outlinePen(base));
    painter.setBrush(shading(object, base));
    painter.drawPath(blob);
}

void paintTwig(QPainter& painter, const HeapObject& object) {
    const double r = object.radius;
    const QColor bark = baseColour(object);
    QPainterPath stick;
    stick.moveTo(-1.2 * r, 0.3 * r);
    stick.quadTo(0, -0.2 * r, 1.2 * r, 0.05 * r);
    QPainterPath branch;
    branch.moveTo(0.15 * r, 0.0);
    branch.lineTo(0.7 * r, -0.75 * r);
    QTransform place;
    place.translate(object.centre.x(), object.centre.y());
    place.rotate(object.angle * 0.4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(bark.darker(150), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(place.map(stick));
    painter.setPen(QPen(bark.darker(150), 1.1, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(place.map(branch));
    painter.setPen(QPen(bark.lighter(125), 0.6, Qt::SolidLine, Qt::RoundCap));
    // The pale streak is shifted after mapping, so it moves straight up on the tile however the
    // twig is turned, and leaves the dark bark showing below it.
    painter.drawPath(place.map(stick).translated(0, -0.25));
}

void paintBall(QPainter& painter, const HeapObject& object) {
    // The object's angle is not used, since a turned ball looks the same. The white spot comes
    // last, over the shading.
    const double r = object.radius * 0.95;
    const QColor base = baseColour(object);
    painter.setPen(outlinePen(base));
    painter.setBrush(shading(object, base));
    painter.drawEllipse(object.centre, r, r);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 170));
    painter.drawEllipse(object.centre + QPointF(-0.35 * r, -0.4 * r), 0.3 * r, 0.3 * r);
}

// Each heap takes its kinds from this round, starting at a different place
// for each size, so neighbouring tiles differ but every heap has a good mix
// and at most one ball.
Kind kindAt(int slot, int objectCount) {
    static const std::array<Kind, 10> round = {
        Kind::Stone, Kind::Lump, Kind::Crystal, Kind::Stone,   Kind::Ball,
        Kind::Lump,  Kind::Twig, Kind::Stone,   Kind::Crystal, Kind::Lump};
    // Counts 1 to 10 start at ten different places, as 3 and 10 share no factor. Four objects
    // start at 12 % 10 = 2: Crystal, Stone, Ball, Lump. Ten slots at most means no place in the
    // round is used twice.
    const Kind kind = round.at(static_cast<size_t>((slot + 3 * objectCount) % 10));
    // A twig in the bottom row would lie flat and merge with its neighbours.
    const bool bottomRow = slot < 5;
    // For two objects, slot 0 lands on (0 + 6) % 10 = 6, the Twig, and becomes a Stone. Twigs
    // remain only in heaps of seven and ten.
    return kind == Kind::Twig && bottomRow ? Kind::Stone : kind;
}

// A count of zero gives an empty heap. The slot number decides the kind before sorting, because
// afterwards an object's index no longer tells its slot.
std::vector<HeapObject> arrangeHeap(int objectCount, Rng& rng) {
    std::vector<HeapObject> objects;
    for (int i = 0; i < objectCount; ++i) {
        const Slot& slot = kSlots.at(static_cast<size_t>(i));
        const QPointF jitter(rng.between(-0.4, 0.4), rng.between(-0.3, 0.3));
        objects.push_back({kindAt(i, objectCount), QPointF(slot.x, slot.y) + jitter, slot.radius,
                           rng.between(-40, 40), rng.below(6), rng.between(-1, 1)});
    }
    // Back to front: the higher an object lies, the further back it is.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const auto& a, const auto& b) { return a.centre.y() < b.centre.y(); });
    return objects;
}

} // namespace

void paintHeap(QPainter& painter, int objectCount, std::uint64_t seed) {
    Rng rng(seed);
    // Must finish before any painting, because the sort decides who covers whom and the lumps draw
    // further numbers from the same generator.
    const std::vector<HeapObject> objects = arrangeHeap(objectCount, rng);
    for (const HeapObject& object : objects) {
        switch (object.kind) {
        case Kind::Stone:
            paintStone(painter, object);
            break;
        case Kind::Crystal:
            paintCrystal(painter, object);
            break;
        case Kind::Lump:
            paintLump(painter, object, rng);
            break;
        case Kind::Twig:
            paintTwig(painter, object);
            break;
        case Kind::Ball:
            paintBall(painter, object);
            break;
        }
    }
}

} // namespace assetgen
