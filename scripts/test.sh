#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game and its tests (installing what is missing) and runs every test, as root and
# again as a normal user, as a distribution's build runs them; then builds them again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"
bash "$ROOT/scripts/test-unprivileged.sh" "$BUILD" -j"$(nproc)"
bash "$ROOT/scripts/sanitize.sh"
