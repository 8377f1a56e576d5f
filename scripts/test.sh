#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's CI: the suite as root, again as a normal user, then with sanitizers (--help).
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: scripts/test.sh [--help]

The project's CI, as root on Debian 12 or 13, from any folder. Installs what the game and
its tests need (scripts/setup.sh), configures build/ with the packaging tests and the
fuzzer's short run on, builds everything, and runs the test suite three times:
  1. in build/ as root;
  2. in build/ as a normal user, as a distribution's build runs it
     (scripts/test-unprivileged.sh), without the fuzzer's run;
  3. in build-asan/, built with AddressSanitizer and UndefinedBehaviorSanitizer
     (scripts/sanitize.sh), without the fuzzer's and the packaging tests.
The slow tests asked for alone (POMPPELI_TEST_REPRODUCIBLE, POMPPELI_TEST_DEBIAN) are not
run; docs/testing.md says how to run them.

Options:
  --help  show this help and exit

Exit status:
  0      every test of the three runs passed (or said why it skipped)
  64     a wrong argument
  other  a step failed: installing, building, or a test of one of the runs
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
"") ;;
*) usage >&2; exit 64 ;;
esac

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"
# The second run leaves out what only costs time again: the fuzzer's run, which holds nothing
# that depends on the user.
bash "$ROOT/scripts/test-unprivileged.sh" "$BUILD" -j"$(nproc)" -E '^fuzz_score_codec_smoke$'
bash "$ROOT/scripts/sanitize.sh"
