#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release tarball of a version from its tag (--help).
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: scripts/release.sh [--help] [VERSION [FOLDER]]

Makes the release tarball of VERSION from its tag vVERSION: hurjapomppeli-VERSION.tar.gz,
the tag's committed tree under the folder hurjapomppeli-VERSION/, with the times of the
tagged commit, compressed without a time stamp (the same tag gives the same bytes), and its
SHA-256 sum beside it, hurjapomppeli-VERSION.tar.gz.sha256. Prints the tarball's path.

Options:
  VERSION  the version to release (default: the one in CMakeLists.txt)
  FOLDER   where the tarball goes (default: the top of the tree)
  --help   show this help and exit

Exit status:
  0   the tarball is made
  1   no tag vVERSION, the tag's CMakeLists.txt names another version, or the tag's NEWS
      has no entry for VERSION
  64  a wrong argument
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
-*) usage >&2; exit 64 ;;
esac
[ $# -le 2 ] || { usage >&2; exit 64; }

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
