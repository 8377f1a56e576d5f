#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game and its tests (installing what is missing) and runs every test, as root and
# again as a normal user, as a distribution's build runs them; then builds them again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"
# The second run leaves out what only costs time again: the fuzzer's run, which holds nothing
# that depends on the user.
bash "$ROOT/scripts/test-unprivileged.sh" "$BUILD" -j"$(nproc)" -E '^fuzz_score_codec_smoke$'
bash "$ROOT/scripts/sanitize.sh"
