// SPDX-License-Identifier: MIT
#include "CellPictures.h"

#include "Canvas.h"
#include "Heap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <QFontDatabase>
#include <QString>
#include <vector>

namespace assetgen {

namespace {

const QColor kSilver(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kLight(255, 255, 255);
const QColor kEmptyFace(159, 183, 191);

// The heap keeps one pixel away from the frame.
const QRectF kHeapArea = kCellFace.adjusted(1, 1, -1, -1);

constexpr double kNumeralPixelSize = 23.0;

QColor frameColour(FrameTone tone) {
    switch (tone) {
    case FrameTone::Shadow:
        return kShadow;
    case FrameTone::Light:
        return kLight;
    default:
        return kSilver;
    }
}

QColor numeralColour(int value) {
    static const std::array<QColor, 10> colours = {
        QColor(0, 0, 255),   QColor(0, 128, 0),  QColor(0, 128, 128),   QColor(128, 0, 0),
        QColor(128, 0, 128), QColor(128, 64, 0), QColor(192, 192, 192), QColor(128, 128, 128),
        QColor(0, 0, 255),   QColor(0, 255, 0)};
    return colours.at(static_cast<size_t>(value - 1));
}

// Frame and face, pixel by pixel: each logical pixel is a scale x scale block.
QImage drawCell(QColor face, int scale) {
    QImage image = makeImage(QSize(kCellSize, kCellSize), scale, face);
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            const FrameTone tone = cellFrameTone(x, y);
            if (tone != FrameTone::Face) {
                const QRgb rgb = frameColour(tone).rgb();
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        image.setPixel(x * scale + dx, y * scale + dy, rgb);
                    }
                }
            }
        }
    }
    return image;
}

QFont numeralFont(double pixelSize) {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Liberation Serif") : families.first();
    }();
    QFont font(family);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    return font;
}

struct Coverage {
    std::vector<int> alpha; // 0 .. 255 per device pixel
    QRect ink;              // device pixels with any coverage
};

Coverage numeralCoverageAt(const QString& text, const QFont& font, QSize size, QPoint origin) {
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(origin, text);
    painter.end();
    Coverage coverage{std::vector<int>(static_cast<size_t>(size.width() * size.height())), QRect()};
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = qAlpha(mask.pixel(x, y));
            coverage.alpha[static_cast<size_t>(y * size.width() + x)] = alpha;
            if (alpha > 0) {
                coverage.ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return coverage;
}

// The numeral drawn as hinted text at the picture's own resolution, which is
// sharper than a scaled outline, then moved by whole pixels to the middle of
// the face so that the hinting is kept.
Coverage numeralCoverage(int value, int scale, QSize size) {
    const QString text = QString::number(value);
    const QFont font = numeralFont(kNumeralPixelSize * scale);
    const QPoint trial(0, size.height() * 3 / 4);
    const QRect trialInk = numeralCoverageAt(text, font, size, trial).ink;
    const QPointF faceCentre = kCellFace.center() * scale;
    const QPointF inkCentre = QRectF(trialInk).center();
    const QPoint shift(static_cast<int>(std::lround(faceCentre.x() - inkCentre.x())),
                       static_cast<int>(std::lround(faceCentre.y() - inkCentre.y())));
    return numeralCoverageAt(text, font, size, trial + shift);
}

// Grows coverage by `radius` pixels in every direction, corners included,
// which turns the glyph into its outline's outer edge. A pixel next to a
// half-covered one is fully covered, so the outline stays solid where the
// glyph's edge falls between pixels.
std::vector<int> outlineCoverage(const std::vector<int>& coverage, int width, int height,
                                 int radius) {
    std::vector<int> grown(coverage.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int strongest = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < width && sy < height) {
                        strongest = std::max(strongest, coverage[sy * width + sx]);
                    }
                }
            }
            grown[static_cast<size_t>(y * width + x)] = std::min(255, 2 * strongest);
        }
    }
    return grown;
}

// Draws the numeral with its white outline over what is on the face already
// and returns where its ink lies, in logical pixels.
QRectF paintNumeral(QImage& image, int value, int scale) {
    const Coverage glyph = numeralCoverage(value, scale, image.size());
    const std::vector<int> outline =
        outlineCoverage(glyph.alpha, image.width(), image.height(), scale);
    const QColor colour = numeralColour(value);
    const QRect face = QRectF(kCellFace.topLeft() * scale, kCellFace.size() * scale).toRect();
    for (int y = face.top(); y <= face.bottom(); ++y) {
        for (int x = face.left(); x <= face.right(); ++x) {
            const size_t at = static_cast<size_t>(y * image.width() + x);
            QRgb rgb = blendOver(image.pixel(x, y), kLight, outline[at]);
            rgb = blendOver(rgb, colour, glyph.alpha[at]);
            image.setPixel(x, y, rgb);
        }
    }
    const QRectF ink(glyph.ink);
    return QRectF(ink.topLeft() / scale, ink.size() / scale);
}

} // namespace

FrameTone cellFrameTone(int x, int y) {
    const int last = kCellSize - 1;
    if (x == 0 || y == last || (x == last && y == 0) || (x == 1 && y == last - 1)) {
        return FrameTone::Silver;
    }
    if (y == 0 || (x == 1 && y <= last - 2)) {
        return FrameTone::Shadow;
    }
    if (x == last || y == last - 1) {
        return FrameTone::Light;
    }
    return FrameTone::Face;
}

QImage drawBlankCell(int scale) {
    return drawCell(kSilver, scale);
}

TilePicture drawTile(int value, int scale) {
    if (value == 0) {
        return {drawCell(kEmptyFace, scale), QRectF()};
    }
    TilePicture tile{drawCell(kSilver, scale), QRectF()};
    QPainter painter;
    beginLogical(painter, tile.image, scale, true);
    painter.setClipRect(kHeapArea);
    paintHeap(painter, value, 0x5EED0000ULL + static_cast<unsigned>(value));
    painter.end();
    tile.numeralInk = paintNumeral(tile.image, value, scale);
    return tile;
}

} // namespace assetgen
