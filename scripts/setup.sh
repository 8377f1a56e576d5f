#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing on Debian 12 or 13, then configures and builds into build/. Sourced
# by run.sh, which builds the game alone (POMPPELI_TARGETS=hurjapomppeli) with what the game
# needs, and by test.sh, which builds everything with what the tests need too (the screen
# reader, the compositor, the packaging and fuzzing tools); works from any current directory.
set -euo pipefail

if [ "${BASH_SOURCE[0]}" = "$0" ]; then # run, not sourced
    usage() {
        cat <<'USAGE'
Usage: scripts/setup.sh [--help]

Installs what is missing on Debian 12 or 13 (as root, with apt-get): what the game needs,
and what its tests need (the screen reader, the compositor, the packaging and fuzzing
tools). Then configures build/ with every test on (the packaging tests and the fuzzer's
short run included) and builds everything. scripts/run.sh and scripts/test.sh start with it.

Options:
  --help  show this help and exit

Exit status:
  0      installed and built
  64     a wrong argument
  other  installing, configuring or building failed
USAGE
    }
    case "${1-}" in
    --help) usage; exit 0 ;;
    "") ;;
    *) usage >&2; exit 64 ;;
    esac
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

# The game's build (with its translations), and the fonts, Qt's own translations and Wayland
# platform it runs with.
GAME_PACKAGES=(
    build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev qt6-l10n-tools qt6-tools-dev
    fonts-liberation fonts-dejavu-core qt6-translations-l10n qt6-wayland
)
TEST_PACKAGES=(
    libgtest-dev libbenchmark-dev libxcb1-dev
    clang libclang-rt-dev
    xvfb xauth x11-utils dbus at-spi2-core python3-pyatspi
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox xdotool libglib2.0-bin
    locales
    weston
    desktop-file-utils appstream dpkg-dev file lintian man-db
    debhelper fakeroot
)

PACKAGES=("${GAME_PACKAGES[@]}")
if [ -z "${POMPPELI_TARGETS:-}" ]; then
    PACKAGES+=("${TEST_PACKAGES[@]}")
fi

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

if [ -n "${POMPPELI_TARGETS:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
    cmake --build "$BUILD" -j"$(nproc)" --target ${POMPPELI_TARGETS}
else
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
        -DPOMPPELI_TEST_PACKAGING=ON -DPOMPPELI_TEST_FUZZ=ON
    cmake --build "$BUILD" -j"$(nproc)"
fi
