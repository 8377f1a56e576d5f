#!/bin/sh
# SPDX-License-Identifier: MIT
# Redraws the game's pictures and icons (--help).
set -eu

usage() {
    cat <<'USAGE'
Usage: scripts/make-assets.sh [--help]

Builds the picture generator (tools/assetgen) in build-assetgen/ and redraws every picture
of the game, with its resource list, into windows/assets/, and the desktop's SVG icons into
packaging/icons/.

Options:
  --help  show this help and exit

Exit status:
  0      every picture drawn
  64     a wrong argument
  other  building or drawing failed
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
"") ;;
*) usage >&2; exit 64 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root/tools/assetgen" -B "$root/build-assetgen" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build-assetgen" -j2
"$root/build-assetgen/assetgen" "$root/windows/assets" "$root/packaging/icons"
