#!/bin/sh
# SPDX-License-Identifier: MIT
# Takes the screenshots for software centres anew (--help).
set -eu

usage() {
    cat <<'USAGE'
Usage: scripts/make-screenshot.sh [--help]

Takes the screenshots for software centres anew: builds the game's screenshot tool
(tools/screenshot, the target pomppeli_screenshot) in build-screenshot/ and writes
packaging/screenshots/main-window.png (Finnish, in the C locale) and main-window-en.png (on
a desktop in English): the main window at twice the normal scale during a series played
from a fixed seed.

Options:
  --help  show this help and exit

Exit status:
  0      both screenshots written
  64     a wrong argument
  other  building or taking a screenshot failed
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
"") ;;
*) usage >&2; exit 64 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-screenshot" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build "$root/build-screenshot" -j2 --target pomppeli_screenshot
for shot in "C.UTF-8 main-window.png" "en_US.UTF-8 main-window-en.png"; do
    set -- $shot
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$1" \
        "$root/build-screenshot/tools/screenshot/pomppeli_screenshot" \
        "$root/packaging/screenshots/$2"
done
