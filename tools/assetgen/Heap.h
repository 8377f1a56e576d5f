// SPDX-License-Identifier: MIT
// The little heap of stones, crystals, lumps, twigs and a ball that lies
// behind a tile's numeral.
#pragma once

#include <cstdint>
#include <QPainter>

namespace assetgen {

// Paints exactly `objectCount` objects (1 .. 10) in tile coordinates; the
// painter must already be clipped to the area the heap may use.
void paintHeap(QPainter& painter, int objectCount, std::uint64_t seed);

} // namespace assetgen
