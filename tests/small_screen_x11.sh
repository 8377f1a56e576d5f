#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program on an X server whose screen is smaller than its main window's designed
# place reaches (960 x 540; at its designed place the window would end below it): the window must open
# wholly inside the screen. Runs on an X server of its own (Xvfb, through x_server.sh) with no
# window manager, so the window stands exactly where the program puts it, in a scratch home.
#   tests/small_screen_x11.sh PROGRAM
set -euo pipefail

readonly WIDTH=960 HEIGHT=540
if [ -z "${POMPPELI_SMALL_SCREEN:-}" ]; then
    export POMPPELI_SMALL_SCREEN=1
    exec "$(dirname "${BASH_SOURCE[0]}")/x_server.sh" "${WIDTH}x${HEIGHT}" "$0" "$@"
fi

program=$1
scratch="$(mktemp -d "${TMPDIR:-/tmp}/pomppeli-small-screen.XXXXXX")"
program_pid=""
finish() {
    if [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; then
        wait "$program_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap finish EXIT
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Under AddressSanitizer, whole stacks: they reach the frames of Qt's own that tests/lsan.supp
# names for what Qt leaves allocated at the end.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0" "$program" &
program_pid=$!

window=""
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Hehkuvainen HurjaPomppeli -peli$' 2>/dev/null |
        head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: the program ended" >&2; exit 1; }
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no main window shown" >&2; exit 1; }

info=$(xwininfo -id "$window")
field() { sed -n "s/^ *$1: *\\(-\\?[0-9]\\+\\)\$/\\1/p" <<<"$info"; }
x=$(field "Absolute upper-left X")
y=$(field "Absolute upper-left Y")
w=$(field "Width")
h=$(field "Height")
echo "main window ${w}x${h} at ${x},${y} on a ${WIDTH}x${HEIGHT} screen"
[ -n "$x" ] && [ -n "$y" ] && [ -n "$w" ] && [ -n "$h" ] || { echo "FAIL: $info" >&2; exit 1; }
if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$WIDTH" ] || [ $((y + h)) -gt "$HEIGHT" ]; then
    echo "FAIL: the main window reaches off the screen" >&2
    exit 1
fi

kill "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || { echo "FAIL: the program ended with $status on SIGTERM" >&2; exit 1; }
echo "PASS"
