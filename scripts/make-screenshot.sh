#!/bin/sh
# SPDX-License-Identifier: MIT
# Takes the screenshot for software centres anew: builds the game's screenshot tool in
# build-screenshot/ and writes packaging/screenshots/main-window.png, the main window at twice
# the normal scale during a series played from a fixed seed (tools/screenshot).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-screenshot" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build "$root/build-screenshot" -j2 --target pomppeli_screenshot
"$root/build-screenshot/tools/screenshot/pomppeli_screenshot" \
    "$root/packaging/screenshots/main-window.png"
