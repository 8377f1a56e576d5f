#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# test_guide.sh on a small guide (tests/data/guide-wrong-pairing.md) that pairs names with the
# wrong files: it must fail and name exactly the wrong pairings, a name that the file only
# calls among them, and not the one that holds.
#
# usage: test_guide_pairings.sh SOURCE_DIR
set -uo pipefail

root=$(cd "$1" && pwd)
output=$(bash "$root/tests/test_guide.sh" "$root" "$root/tests/data/guide-wrong-pairing.md" 2>&1)
status=$?
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[ "$status" -ne 0 ] || fail "test_guide.sh passed a guide with wrong pairings"
for wrong in '`Sija` (`core/Lauta.h`)' '`Yhdista` (`windows/Tulostiedosto.cpp`)' \
    '`btnOkClick` (`windows/PomppeliMain.cpp`)'; do
    grep -qF "pairing $wrong" <<<"$output" || fail "the wrong pairing $wrong is not reported"
done
! grep -qF 'pairing `Sija` (`core/Ennatys.h`)' <<<"$output" ||
    fail "the pairing that holds, \`Sija\` (\`core/Ennatys.h\`), is reported"
[ "$(grep -c '^  ' <<<"$output")" -eq 3 ] || fail "more than the three wrong pairings reported"

[ "$failures" -eq 0 ] || { printf '%s\n' "$output" >&2; exit 1; }
echo "test_guide.sh reports the three wrong pairings and only them"
