#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package from CPack is the same, byte for byte, when it is built again: the game
# is built twice with the settings of BUILD_DIR, in two other folders, one after the other,
# the second by another user (another_builder.sh) with another umask, time zone and locale,
# and the two packages are compared.
# When they differ, the members and files that differ are named. The compiler runs without
# ccache, whose CCACHE_BASEDIR would hand it paths relative to the folder it runs in, which
# no prefix map reaches.
#
# usage: test_reproducible.sh BUILD_DIR SOURCE_DIR [CMAKE] [CPACK]
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
cmake=${3:-cmake}
cpack=${4:-cpack}

source "$(dirname "${BASH_SOURCE[0]}")/another_builder.sh"
scratch=$(mktemp -d)
trap 'chmod -R u+rwX "$scratch"; rm -rf "$scratch"' EXIT

# What the package's program depends on, as the first build was configured.
settings=()
while IFS= read -r line; do
    settings+=("-D$line")
done < <(grep -E '^(CMAKE_BUILD_TYPE|CMAKE_CXX_COMPILER|CMAKE_CXX_COMPILER_LAUNCHER|CMAKE_CXX_FLAGS(_[A-Z]+)?|CMAKE_EXE_LINKER_FLAGS(_[A-Z]+)?|POMPPELI_[A-Z_]+):' \
    "$build/CMakeCache.txt" | grep -v '^POMPPELI_TEST_')

# The second build's commands run after this prefix (another_builder), the first's as they are.
builder=()

package() { # BUILD OUTPUT: the package of BUILD, built into OUTPUT
    "${builder[@]}" "$cpack" --config "$1/CPackConfig.cmake" -G DEB -B "$2" >"$2.log" 2>&1 || {
        cat "$2.log" >&2
        exit 1
    }
    echo "$2"/*.deb
}

export CCACHE_DISABLE=1
build_game() { # FOLDER: configures and builds the game alone there
    "${builder[@]}" "$cmake" -S "$source_dir" -B "$1" "${settings[@]}" -DBUILD_TESTING=OFF >"$1.configure.log" 2>&1 ||
        { cat "$1.configure.log" >&2; exit 1; }
    "${builder[@]}" "$cmake" --build "$1" -j"$(nproc)" --target hurjapomppeli >"$1.build.log" 2>&1 ||
        { tail -n 50 "$1.build.log" >&2; exit 1; }
}

build_game "$scratch/one"
first=$(package "$scratch/one" "$scratch/first")
second_build="$scratch/another/folder/for/the/second-build"
mkdir -p "$(dirname "$second_build")"
second=$(
    umask 077
    export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
    another_builder "$scratch/another-home"
    builder=("${ANOTHER_BUILDER[@]}")
    build_game "$second_build" >&2
    package "$second_build" "$scratch/second"
)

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
