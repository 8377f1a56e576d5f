#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game (installing what is missing) and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$BUILD/hurjapomppeli"
