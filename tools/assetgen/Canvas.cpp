// SPDX-License-Identifier: MIT
#include "Canvas.h"

#include <cmath>
#include <QImageWriter>

namespace assetgen {

// Each call moves the state on by one fixed step and scrambles a copy, so a sequence depends only
// on the seed and on the order of the calls.
std::uint64_t Rng::next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so 1.0 is
    // never reached.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::between(double low, double high) {
    return low + (high - low) * uniform();
}

// Takes one draw and truncates: with count 6, a draw of 0.99 gives 5.94 and so 5.
int Rng::below(int count) {
    return static_cast<int>(uniform() * count);
}

double latticeValue(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed;
    // The cast wraps negative coordinates, which keeps the multiplication in well-defined unsigned
    // arithmetic.
    h ^= static_cast<std::uint32_t>(x) * 0x27D4EB2DU;
    h = (h ^ (h >> 15)) * 0x85EBCA6BU;
    h ^= static_cast<std::uint32_t>(y) * 0x165667B1U;
    h = (h ^ (h >> 13)) * 0xC2B2AE35U;
    h ^= h >> 16;
    return static_cast<double>(h) / 4294967296.0;
}

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
static double smoothStep(double t) {
    return t * t * (3.0 - 2.0 * t);
}

double valueNoise(double x, double y, double cell, std::uint32_t seed) {
    const double gx = x / cell;
    const double gy = y / cell;
    // Floor, not a plain cast, keeps the fraction in range left of zero: gx -0.3 gives ix -1 and
    // fraction 0.7.
    const int ix = static_cast<int>(std::floor(gx));
    const int iy = static_cast<int>(std::floor(gy));
    const double tx = smoothStep(gx - ix);
    const double ty = smoothStep(gy - iy);
    const double top = latticeValue(ix, iy, seed) * (1 - tx) + latticeValue(ix + 1, iy, seed) * tx;
    const double bottom =
        latticeValue(ix, iy + 1, seed) * (1 - tx) + latticeValue(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

QImage makeImage(QSize logicalSize, int scale, QColor fill, QImage::Format format) {
    QImage image(logicalSize * scale, format);
    image.fill(fill);
    return image;
}

// The painter stays active on return; the caller ends it before touching the pixels directly, as
// drawTile does.
void beginLogical(QPainter& painter, QImage& image, int scale, bool antialiased) {
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.scale(scale, scale);
}

QRgb blendOver(QRgb base, QColor over, int coverage) {
    auto mix = [coverage](int from, int to) {
        // Adding 127 rounds to nearest: 192 towards 255 at coverage 128 gives 57151 / 255 = 224.
        return (from * (255 - coverage) + to * coverage + 127) / 255;
    };
    return qRgb(mix(qRed(base), over.red()), mix(qGreen(base), over.green()),
                mix(qBlue(base), over.blue()));
}

bool savePng(const QImage& image, const QString& path, bool opaque) {
    const QImage stored = opaque ? image.convertToFormat(QImage::Format_RGB888)
                                 : image.convertToFormat(QImage::Format_ARGB32);
    QImageWriter writer(path, "png");
    writer.setQuality(0); // for PNG: the strongest lossless compression
    return writer.write(stored);
}

} // namespace assetgen
