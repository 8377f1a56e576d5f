#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Packages the game as a distribution would, from an upstream tarball with the minimal debian/
# beside this script (plain dh, the copyright being packaging/copyright): dpkg-buildpackage
# makes the source and the binary packages as a normal user, with every test of the build
# passing, lintian has nothing to say of them, and the same build repeated in another folder,
# by another user (another_builder.sh), with another umask, time zone and locale, gives the
# same bytes.
#
# usage: test_debian_package.sh SOURCE_DIR   (as a normal user: as root it is skipped)
# DEB_BUILD_OPTIONS=parallel=N, say, is passed on to both builds.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/another_builder.sh"
if [ "$(id -u)" = 0 ]; then
    echo "skipped: a distribution builds as a normal user (scripts/test-unprivileged.sh runs it)"
    exit 77
fi
for tool in dpkg-buildpackage dh lintian; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done

version=$(sed -n 's/^project(HurjaPomppeli VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
scratch=$(mktemp -d)
trap 'chmod -R u+rwX "$scratch"; rm -rf "$scratch"' EXIT

# The upstream tarball: the tree's files as git knows them (committed or not, nothing
# ignored), as scripts/release.sh would make it of a tag; of a tree without git, all of it
# but its build folders.
upstream="$scratch/upstream/hurjapomppeli-$version"
mkdir -p "$upstream"
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 -I{} sh -c '[ -e "$1" ] && cp --parents -P "$1" "$0"' "$upstream" {})
else # a tree from a tarball: all of it but its build folders
    (cd "$source_dir" && find . -mindepth 1 -maxdepth 1 ! -name 'build*' -exec cp -a {} "$upstream/" \;)
fi
tarball="$scratch/upstream/hurjapomppeli_$version.orig.tar.gz"
# Its files dated as the release, as git archive dates them by the tag's commit: lintian
# rejects files from 1970 in a package, and dpkg only clamps newer ones to the changelog's date.
released=$(dpkg-parsechangelog -l "$here/debian/changelog" -STimestamp)
tar -C "$scratch/upstream" --sort=name --mtime=@"$released" --owner=0 --group=0 --numeric-owner \
    -cf - "hurjapomppeli-$version" | gzip -9 -n >"$tarball"

# dh builds serially unless told otherwise.
case "${DEB_BUILD_OPTIONS:-}" in
*parallel=*) ;;
*) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$(nproc)" ;;
esac

build_in() { # FOLDER [PREFIX...]: unpacks, adds debian/ and builds there, the build's command
    # after PREFIX; the packages land in FOLDER
    mkdir -p "$1"
    cp "$tarball" "$1/"
    tar -C "$1" -xzf "$tarball"
    cp -r "$here/debian" "$1/hurjapomppeli-$version/debian"
    cp "$source_dir/packaging/copyright" "$1/hurjapomppeli-$version/debian/copyright"
    (cd "$1/hurjapomppeli-$version" && "${@:2}" dpkg-buildpackage -us -uc >"$1/build.log" 2>&1) || {
        tail -n 80 "$1/build.log" >&2
        echo "FAIL: dpkg-buildpackage failed in $1 (log above)" >&2
        exit 1
    }
}

build_in "$scratch/first"
grep -E '^(100% tests passed|[0-9]+% tests passed)' "$scratch/first/build.log" || {
    echo "FAIL: the build ran no tests" >&2
    exit 1
}

# lintian: nothing but these, which speak of this test's own debian/ (no watch file, no home
# page, no upstream metadata: the project has no address; a first upload that closes no bug,
# as the test's package answers no request to package the game) or are explained in the
# packaging guide (the fortify check).
allowed='hardening-no-fortify-functions|debian-watch-file-is-missing|no-homepage-field|upstream-metadata-file-is-missing|initial-upload-closes-no-bugs'
lintian_status=0
lintian -EvIL +pedantic --fail-on none "$scratch"/first/*.changes \
    >"$scratch/lintian.log" 2>&1 || lintian_status=$?
remarks=$(grep -E '^[EWIPXO]: ' "$scratch/lintian.log" | grep -vE ": ($allowed)( |$)" || true)
if [ "$lintian_status" != 0 ] || [ -n "$remarks" ]; then
    cat "$scratch/lintian.log" >&2
    echo "FAIL: lintian reports on the packages" >&2
    exit 1
fi
echo "lintian's remarks, each of them allowed:"
grep -E '^[EWIPXO]: ' "$scratch/lintian.log" || echo "(none)"

(
    umask 077
    export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
    export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} nocheck"
    another_builder "$scratch/another-home"
    build_in "$scratch/another/place/second" "${ANOTHER_BUILDER[@]}"
)

status=0
for first in "$scratch"/first/*.deb; do
    second="$scratch/another/place/second/$(basename "$first")"
    if cmp -s "$first" "$second"; then
        echo "same bytes: $(basename "$first")"
    else
        echo "FAIL: $(basename "$first") differs between the two builds" >&2
        status=1
    fi
done
exit $status
