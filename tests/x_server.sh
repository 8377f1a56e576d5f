#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on an X server of its own (Xvfb), reached only with its access cookie. The
# server chooses its display number among the free ones and says it (-displayfd), so tests
# that start servers side by side never reach for the same number; it ends with the command.
#   tests/x_server.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
set -euo pipefail

size=$1
shift
dir="$(mktemp -d "${TMPDIR:-/tmp}/pomppeli-x.XXXXXX")"
server_pid=""
finish() {
    if [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; then
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap finish EXIT

export XAUTHORITY="$dir/Xauthority"
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
# The server takes every cookie of its file, whatever display it is written for; the client
# looks for its own display's, added once the number is known.
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
mkfifo "$dir/display"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "${size}x24" -nolisten tcp \
    3>"$dir/display" >"$dir/server.log" 2>&1 &
server_pid=$!
number=""
read -r -t 60 number <"$dir/display" || true
if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
