// SPDX-License-Identifier: MIT
// The two pictures of the help window that are not plain tiles.
#pragma once

#include <QImage>

namespace assetgen {

// Tile 1 with a mouse pointer clicking on the top of its numeral.
QImage drawHelpClick(int scale);

// A mottled dark red block arrow pointing right, 50 x 50.
QImage drawHelpArrow(int scale);

} // namespace assetgen
