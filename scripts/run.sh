#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game alone, not its tests (installing what is missing), and starts it (--help).
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: scripts/run.sh [--help]

Installs what the game needs on Debian 12 or 13 when it is missing (as root;
scripts/setup.sh), builds the game alone, without its tests, into build/, and starts it.
Works from any folder.

Options:
  --help  show this help and exit

Exit status:
  0      the game ran and closed
  64     a wrong argument
  other  installing or building failed
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
"") ;;
*) usage >&2; exit 64 ;;
esac

POMPPELI_TARGETS=hurjapomppeli
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$BUILD/hurjapomppeli"
