#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/release.sh on a clone of the repository: the tarball of the tag holds the tag's
# committed tree under hurjapomppeli-VERSION/ and nothing else, with the commit's time and
# none of its own, so the same tag gives the same bytes; and a version without its tag, or without its entry in NEWS, is
# refused.
#
# usage: test_release.sh SOURCE_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
if ! git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    echo "skipped: $source_dir is no git repository (a release is made from one)"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

git clone -q --no-hardlinks "$source_dir" "$scratch/clone"
cd "$scratch/clone"
git config user.email test@hurjapomppeli.fi && git config user.name test
# This tree's release script, committed or not.
cp "$source_dir/scripts/release.sh" scripts/release.sh
git commit -q -am "release script under test" --allow-empty
version=$(sed -n 's/^project(HurjaPomppeli VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
git tag -f -a "v$version" -m "HurjaPomppeli $version"

scripts/release.sh "$version" "$scratch/first" >/dev/null
tarball="$scratch/first/hurjapomppeli-$version.tar.gz"
[ "$(tar -tzf "$tarball" | grep -v '/$' | sort)" = "$(git ls-files | sed "s|^|hurjapomppeli-$version/|" | sort)" ] ||
    fail "the tarball does not hold exactly the tag's files"
tar -xzf "$tarball" -C "$scratch" "hurjapomppeli-$version/NEWS"
cmp -s "$scratch/hurjapomppeli-$version/NEWS" NEWS || fail "the tarball's NEWS is not the tag's"
(cd "$scratch/first" && sha256sum -c --quiet "hurjapomppeli-$version.tar.gz.sha256") ||
    fail "the sum beside the tarball does not match it"

# No time of the making: the gzip header holds none, and every file has the commit's time.
[ "$(od -An -tu4 -j4 -N4 "$tarball" | tr -d ' ')" = 0 ] || fail "the gzip header holds a time"
commit_time=$(git log -1 --format=%ct "v$version")
other_times=$(TZ=UTC tar --full-time -tvzf "$tarball" | awk '{ print $4 " " $5 }' | sort -u |
    while read -r day time; do date -u -d "$day $time" +%s; done | grep -vx "$commit_time" || true)
[ -z "$other_times" ] || fail "tarball entries with times other than the commit's: $other_times"
scripts/release.sh "$version" "$scratch/second" >/dev/null
cmp -s "$tarball" "$scratch/second/hurjapomppeli-$version.tar.gz" || fail "the same tag gave other bytes"

! scripts/release.sh 99.9 "$scratch/untagged" >/dev/null 2>&1 || fail "a version without a tag was released"
sed -i "s/^HurjaPomppeli $version (/HurjaPomppeli 0.0 (/" NEWS
git commit -q -am "NEWS without the version"
git tag -f -a "v$version" -m "HurjaPomppeli $version" >/dev/null
! scripts/release.sh "$version" "$scratch/no-news" >/dev/null 2>&1 || fail "a version without NEWS was released"

[ "$failures" = 0 ] || exit 1
echo "release tarball: all checks passed"
