#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the score file's fuzzer and runs it over the seeds (--help).
set -eu

usage() {
    cat <<'USAGE'
Usage: scripts/fuzz.sh [--help] [RUNS [BUILD]]

Configures and builds the score file's fuzzer in BUILD/fuzz/ (the CMake option
POMPPELI_FUZZ: clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer; the target
fuzz_score_codec), then runs it for RUNS inputs over the checked-in seeds (fuzz/corpus/,
only read). The inputs it adds go to BUILD/fuzz/corpus/; an input that fails is left in
BUILD/fuzz/ as crash-*, leak-* or timeout-*. Nothing is written into the source tree.

Options:
  RUNS    the number of inputs to try (default 200000)
  BUILD   the build tree to work in (default build/)
  --help  show this help and exit

Exit status:
  0      the build passed and the fuzzer found nothing
  64     a wrong argument
  other  the build failed, or the fuzzer found an input that fails
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
esac
case "${1:-200000}" in
'' | *[!0-9]*) usage >&2; exit 64 ;;
esac
[ $# -le 2 ] || { usage >&2; exit 64; }

runs="${1:-200000}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${2:-$root/build}/fuzz"

# -O1 keeps the fuzzer quick and its stack traces readable.
cmake -S "$root" -B "$out" -DPOMPPELI_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DBUILD_TESTING=OFF -DPOMPPELI_HARDENING=OFF >/dev/null
cmake --build "$out" --target fuzz_score_codec

# New inputs go to BUILD/fuzz/corpus; the checked-in seeds are only read.
mkdir -p "$out/corpus"
exec "$out/fuzz/fuzz_score_codec" -runs="$runs" -max_len=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/corpus" "$root/fuzz/corpus"
