// SPDX-License-Identifier: MIT
// The board's blank cell and the eleven tile pictures, 30 x 30 at scale 1.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

namespace assetgen {

constexpr int kCellSize = 30;

// The face inside the frame: columns 2 .. 28 of rows 1 .. 27.
inline const QRectF kCellFace(2, 1, 27, 27);

// What a pixel of the cell's 30 x 30 frame is; everything inside is the face.
enum class FrameTone { Silver, Shadow, Light, Face };

FrameTone cellFrameTone(int x, int y);

QImage drawBlankCell(int scale);

struct TilePicture {
    QImage image;
    QRectF numeralInk; // logical pixels; empty for the empty tile
};

// value 0 is the empty tile, 1 .. 10 carry their numeral over a heap of
// `value` little objects.
TilePicture drawTile(int value, int scale);

} // namespace assetgen
