#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release tarball of a version from its tag: hurjapomppeli-VERSION.tar.gz, the
# committed tree of the tag vVERSION under the folder hurjapomppeli-VERSION/, with the times
# of the tagged commit, and its SHA-256 sum beside it. The same tag gives the same bytes.
#
#   scripts/release.sh [VERSION [OUTPUT_FOLDER]]   VERSION: the one in CMakeLists.txt by default
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version="${1:-$(sed -n 's/^project(HurjaPomppeli VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")}"
output="${2:-$root}"
tag="v$version"
name="hurjapomppeli-$version"

git -C "$root" rev-parse -q --verify "refs/tags/$tag^{commit}" >/dev/null ||
    { echo "no tag $tag: tag the release first (see the packaging guide)" >&2; exit 1; }
tagged=$(git -C "$root" show "$tag:CMakeLists.txt" |
    sed -n 's/^project(HurjaPomppeli VERSION \([0-9.]*\).*/\1/p')
[ "$tagged" = "$version" ] || { echo "$tag names version $tagged, not $version" >&2; exit 1; }
git -C "$root" show "$tag:NEWS" | grep -q "^HurjaPomppeli $version (" ||
    { echo "the NEWS of $tag has no entry for $version" >&2; exit 1; }

mkdir -p "$output"
git -C "$root" archive --format=tar --prefix="$name/" "$tag" | gzip -9 -n >"$output/$name.tar.gz"
(cd "$output" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "$output/$name.tar.gz"
