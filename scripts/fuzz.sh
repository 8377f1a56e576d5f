#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the score file fuzzer with libFuzzer and the address and undefined-behaviour
# sanitizers into build-fuzz/, then runs it over the seed corpus.
#
#   scripts/fuzz.sh [RUNS]     RUNS = number of inputs to try (default 200000)
#
# Exits non-zero when the build fails or the fuzzer finds a crash; the input that caused it
# is left in build-fuzz/ as crash-* (or leak-*, timeout-*, ...).
set -eu

runs="${1:-200000}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
binary="$out/fuzz_score_codec"

mkdir -p "$out/corpus"

# Build under a private name first, so that two runs at once never execute a half-written binary.
tmp_binary="$binary.$$"
clang++ -std=c++17 -g -O1 -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS \
    -I"$root" \
    "$root/fuzz/fuzz_score_codec.cpp" "$root/core/ScoreCodec.cpp" \
    -o "$tmp_binary"
mv -f "$tmp_binary" "$binary"

# New inputs go to build-fuzz/corpus; the checked-in seeds are only read.
exec "$binary" -runs="$runs" -max_len=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/corpus" "$root/fuzz/corpus"
