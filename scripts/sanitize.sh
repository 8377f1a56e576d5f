#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game and every test with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite there. Any memory error, any undefined behaviour
# and any leak fails the test that caused it.
#
#   scripts/sanitize.sh [ctest arguments...]     e.g. scripts/sanitize.sh -R test_play
#
# Expects what scripts/setup.sh installs. The score-file fuzzer is left out here: it has
# sanitizers of its own (scripts/fuzz.sh).
set -euo pipefail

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
