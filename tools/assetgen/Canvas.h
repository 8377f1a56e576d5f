// SPDX-License-Identifier: MIT
// Shared helpers of the picture generator: a seeded random source, image
// creation at a given scale, and pixel blending.
#pragma once

#include <cstdint>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

namespace assetgen {

// SplitMix64: tiny, fast and identical on every platform, unlike the
// distributions of <random>, so the pictures never change between builds.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    double uniform(); // [0, 1)
    double between(double low, double high);
    int below(int count); // 0 .. count - 1

private:
    std::uint64_t state_;
};

// A hash of a lattice point to [0, 1), for noise that is the same wherever
// and at whatever resolution it is sampled.
double latticeValue(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1) with lattice points `cell` logical pixels apart.
double valueNoise(double x, double y, double cell, std::uint32_t seed);

// An image of `logicalSize` * `scale` device pixels filled with `fill`.
QImage makeImage(QSize logicalSize, int scale, QColor fill,
                 QImage::Format format = QImage::Format_RGB32);

// Starts painting on `image` in logical coordinates (device pixels / scale).
void beginLogical(QPainter& painter, QImage& image, int scale, bool antialiased);

// `base` with `over` laid on it at the given coverage 0 .. 255.
QRgb blendOver(QRgb base, QColor over, int coverage);

// Saves `image` as a PNG; opaque pictures are stored as 24-bit RGB.
bool savePng(const QImage& image, const QString& path, bool opaque);

} // namespace assetgen
