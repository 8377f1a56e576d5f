// SPDX-License-Identifier: MIT
// The cheerful portrait beside the name entry of a new high score.
#pragma once

#include <QImage>

namespace assetgen {

constexpr int kPortraitWidth = 120;
constexpr int kPortraitHeight = 150;

QImage drawPortrait(int scale);

} // namespace assetgen
