#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test suite in a build with AddressSanitizer and UndefinedBehaviorSanitizer (--help).
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: scripts/sanitize.sh [--help] [CTEST_ARGUMENT...]

Configures build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer
(-DPOMPPELI_SANITIZE=ON, at -O1 with debug information), builds the game and its tests
there and runs them with CTest. Any memory error, undefined behaviour or leak fails the
test that caused it. The score file's fuzzer is left out: it has sanitizers of its own
(scripts/fuzz.sh). The packaging tests are not configured there. Expects what
scripts/setup.sh installs.

Options:
  CTEST_ARGUMENT  passed to ctest, e.g. -R test_play to run only the tests it matches
  --help          show this help and exit

Exit status:
  0      every test run passed
  other  configuring or building failed, or a test failed (ctest's status)
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
esac

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-asan"

# -O1 keeps the sanitized build and its tests quick enough and the stack traces readable.
cmake -S "$ROOT" -B "$BUILD" -DPOMPPELI_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG"
cmake --build "$BUILD" -j"$(nproc)"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Allocations that system libraries keep to the end and that show as leaks are named (never the
# program's code) in tests/lsan.supp, each with its reason.
if [ -f "$ROOT/tests/lsan.supp" ]; then
    export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
fi

cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" -E '^fuzz_' "$@"
