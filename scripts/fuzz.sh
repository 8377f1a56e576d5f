#!/bin/sh
# SPDX-License-Identifier: MIT
# Configures and builds the score file fuzzer (the CMake option POMPPELI_FUZZ: clang, libFuzzer,
# the address and undefined-behaviour sanitizers) in BUILD/fuzz/, then runs it over the seed
# corpus.
#
#   scripts/fuzz.sh [RUNS [BUILD]]   RUNS = number of inputs to try (default 200000);
#                                    BUILD = the build tree to work in (default build/)
#
# Exits non-zero when the build fails or the fuzzer finds a crash; the input that caused it
# is left in BUILD/fuzz/ as crash-* (or leak-*, timeout-*, ...).
set -eu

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
