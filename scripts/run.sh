#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game alone, not its tests (installing what is missing), and starts it.
set -euo pipefail
POMPPELI_TARGETS=hurjapomppeli
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$BUILD/hurjapomppeli"
