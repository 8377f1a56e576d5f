#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program under a window manager (Openbox on Xvfb): the settings, the help and the
# top ten stay above the main window when the player turns to the main window, as a desktop's
# dialogs stay above the window they belong to, and the main window takes the focus all the
# same (none is modal). Each step waits for the state it needs (a window shown, the focus
# moved, the window manager done with what it was asked), never for a while.
#   tests/stacking_x11.sh PROGRAM
set -euo pipefail

if [ -z "${POMPPELI_STACKING:-}" ]; then
    export POMPPELI_STACKING=1
    exec "$(dirname "${BASH_SOURCE[0]}")/x_server.sh" 1280x1024 "$0" "$@"
fi

program=$1
scratch="$(mktemp -d "${TMPDIR:-/tmp}/pomppeli-stacking.XXXXXX")"
program_pid=""
wm_pid=""
finish() {
    for pid in "$program_pid" "$wm_pid"; do
        if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$scratch"
}
trap finish EXIT
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs the check given until it succeeds, for at most 20 s.
wait_until() { # WHAT COMMAND...
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what"
}

root_windows() { # PROPERTY: the window ids of a root property, in decimal
    xprop -root "$1" 2>/dev/null | grep -o '0x[0-9a-f]\+' | while read -r id; do
        echo $((id))
    done
}
active_is() { [ "$(root_windows _NET_ACTIVE_WINDOW)" = "$1" ]; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
desktops_are() { [ "$(xdotool get_num_desktops)" = "$1" ]; }
find_window() { # NAME: prints the id of the shown window of that name
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
shown() { # VARIABLE NAME
    local id
    id=$(find_window "$2") || true
    [ -n "$id" ] && printf -v "$1" '%s' "$id"
}

# Everything asked of the window manager before this has been done once it has changed the
# number of desktops, which it does in turn.
barrier=1
window_manager_done() {
    barrier=$((barrier % 3 + 2))
    xdotool set_num_desktops "$barrier"
    wait_until "the window manager answers" desktops_are "$barrier"
}

openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
wait_until "Openbox manages the screen" wm_running

"$program" &
program_pid=$!
main=""
wait_until "the main window is shown" shown main "Hehkuvainen HurjaPomppeli -peli"

check_above() { # KEY NAME: the window that KEY opens stays above the main window
    local key=$1 name=$2 other=""
    xdotool windowactivate "$main"
    wait_until "the main window has the focus before $key" active_is "$main"
    xdotool key "$key"
    wait_until "$key shows \"$name\"" shown other "$name"
    wait_until "\"$name\" takes the focus" active_is "$other"
    # What a click on the main window asks of the window manager: the focus, and the window
    # on top of its own.
    xdotool windowactivate "$main"
    wait_until "the main window takes the focus while \"$name\" is open" active_is "$main"
    window_manager_done
    local stacking main_at=-1 other_at=-1 at=0
    stacking=$(root_windows _NET_CLIENT_LIST_STACKING) # bottom first
    for id in $stacking; do
        [ "$id" = "$main" ] && main_at=$at
        [ "$id" = "$other" ] && other_at=$at
        at=$((at + 1))
    done
    echo "$name: stacking bottom first: $stacking (main $main, $name $other)"
    [ "$other_at" -gt "$main_at" ] || fail "\"$name\" went behind the main window"
    xdotool windowactivate "$other"
    wait_until "\"$name\" has the focus again" active_is "$other"
    xdotool key Escape
    wait_until "Escape closes \"$name\"" sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^$name\$' 2>/dev/null)\" ]"
}

check_above F4 "Yksittäisen pelin asetukset"
check_above F1 "Peliohjeet"
check_above F5 "Parhaat pelisarjat"

kill "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with $status on SIGTERM"
echo "PASS"
