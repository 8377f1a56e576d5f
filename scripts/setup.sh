#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the build and the tests need on Debian 12 or 13, then configures and builds into
# build/. Sourced by run.sh (which builds the game alone: POMPPELI_TARGETS=hurjapomppeli) and
# test.sh (everything, with the project's own packaging and fuzzing tests); works from any
# current directory.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

PACKAGES=(
    build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev qt6-l10n-tools qt6-tools-dev
    libgtest-dev libbenchmark-dev
    fonts-liberation fonts-dejavu-core qt6-translations-l10n
    clang libclang-rt-dev
    xvfb xauth x11-utils dbus at-spi2-core python3-pyatspi
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox xdotool libglib2.0-bin
    weston qt6-wayland
    desktop-file-utils appstream dpkg-dev file lintian man-db
    debhelper fakeroot
)

missing=()
for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPOMPPELI_TEST_PACKAGING=ON -DPOMPPELI_TEST_FUZZ=ON
if [ -n "${POMPPELI_TARGETS:-}" ]; then
    cmake --build "$BUILD" -j"$(nproc)" --target ${POMPPELI_TARGETS}
else
    cmake --build "$BUILD" -j"$(nproc)"
fi
