#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the picture generator in build-assetgen/ and redraws every picture
# of the game, with its resource list, into windows/assets/, and the
# desktop's SVG icons into packaging/icons/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root/tools/assetgen" -B "$root/build-assetgen" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build-assetgen" -j2
"$root/build-assetgen/assetgen" "$root/windows/assets" "$root/packaging/icons"
