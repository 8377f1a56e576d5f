#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package from CPack is the same, byte for byte, when it is built again: the game
# is built a second time in another folder, later, with another umask, time zone and locale,
# with the first build's settings, and the two packages are compared. When they differ, the
# members and files that differ are named.
#
# usage: test_reproducible.sh BUILD_DIR SOURCE_DIR [CMAKE] [CPACK]
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
cmake=${3:-cmake}
cpack=${4:-cpack}

scratch=$(mktemp -d)
trap 'chmod -R u+rwX "$scratch"; rm -rf "$scratch"' EXIT

# What the package's program depends on, as the first build was configured.
settings=()
while IFS= read -r line; do
    settings+=("-D$line")
done < <(grep -E '^(CMAKE_BUILD_TYPE|CMAKE_CXX_COMPILER|CMAKE_CXX_COMPILER_LAUNCHER|CMAKE_CXX_FLAGS(_[A-Z]+)?|CMAKE_EXE_LINKER_FLAGS(_[A-Z]+)?|POMPPELI_[A-Z_]+):' \
    "$build/CMakeCache.txt" | grep -v '^POMPPELI_TEST_')

package() { # BUILD OUTPUT: the package of BUILD, built into OUTPUT
    "$cpack" --config "$1/CPackConfig.cmake" -G DEB -B "$2" >"$2.log" 2>&1 || {
        cat "$2.log" >&2
        exit 1
    }
    echo "$2"/*.deb
}

first=$(package "$build" "$scratch/first")

second_build="$scratch/another/folder/for/the/second-build"
(
    umask 077
    export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
    "$cmake" -S "$source_dir" -B "$second_build" "${settings[@]}" -DBUILD_TESTING=OFF >"$scratch/configure.log" 2>&1 ||
        { cat "$scratch/configure.log" >&2; exit 1; }
    "$cmake" --build "$second_build" -j"$(nproc)" >"$scratch/build.log" 2>&1 ||
        { tail -n 50 "$scratch/build.log" >&2; exit 1; }
)
second=$(umask 077 && TZ=Pacific/Kiritimati package "$second_build" "$scratch/second")

if cmp -s "$first" "$second"; then
    echo "the package is the same at both builds: $(sha256sum <"$first" | cut -d' ' -f1)"
    exit 0
fi

echo "FAIL: the two builds give different packages" >&2
for which in first second; do
    mkdir -p "$scratch/$which.ar" "$scratch/$which.data"
    (cd "$scratch/$which.ar" && ar x "$(ls "$scratch/$which"/*.deb)" && ar tvO "$(ls "$scratch/$which"/*.deb)" >../$which.members)
    tar -tvf "$scratch/$which.ar"/data.tar.* --full-time >"$scratch/$which.listing"
    tar -tvf "$scratch/$which.ar"/control.tar.* --full-time >>"$scratch/$which.listing"
    dpkg-deb -x "$(ls "$scratch/$which"/*.deb)" "$scratch/$which.data"
done
diff "$scratch/first.members" "$scratch/second.members" >&2 || true
diff "$scratch/first.listing" "$scratch/second.listing" >&2 || true
diff -r "$scratch/first.data" "$scratch/second.data" >&2 || true
exit 1
