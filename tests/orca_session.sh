#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command beside the Orca screen reader, as a blind player's desktop would: an X server
# of its own reached only with its access cookie (x_server.sh), a window manager, a private D-Bus
# session bus with the accessibility bus on it and the desktop's accessibility keys set, and
# speech-dispatcher speaking through espeak-ng to ALSA's null device. Orca runs with its
# default settings; every line it speaks is written to $ORCA_SPEECH_LOG as it is spoken, and
# $ORCA_LISTENING is made when it has started to handle events.
# Nothing of the user's own session is reached; every process started here is ended.
#   tests/orca_session.sh COMMAND [ARGUMENT...]
set -euo pipefail

if [ -z "${POMPPELI_ORCA_SESSION:-}" ]; then
    export POMPPELI_ORCA_SESSION=1
    exec "$(dirname "${BASH_SOURCE[0]}")/x_server.sh" 1280x1024 "$0" "$@"
fi

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
LAUNCHER=/usr/libexec/at-spi-bus-launcher
for tool in "$LAUNCHER" /usr/bin/orca /usr/bin/speech-dispatcher /usr/bin/openbox \
    /usr/bin/xdotool /usr/bin/gsettings; do
    [ -x "$tool" ] || { echo "$tool is missing (see scripts/setup.sh)" >&2; exit 1; }
done

home="$(mktemp -d)"
chmod 755 "$home"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config"
export XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME"
export ORCA_SPEECH_LOG="$home/speech.log"
# Made by Orca's starter as Orca starts to handle events; the command waits for it.
export ORCA_LISTENING="$home/orca-listening"
: >"$ORCA_SPEECH_LOG"
log="$home/session.log"
pids=()
session_pid=""
finish() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid="${pids[i]}"
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -f "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" ] &&
        kill "$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid")" 2>/dev/null
    [ -n "$session_pid" ] && kill "$session_pid" 2>/dev/null
    if [ -n "${ORCA_KEEP_LOGS:-}" ]; then
        cp "$ORCA_SPEECH_LOG" "$log" "$ORCA_KEEP_LOGS/" 2>/dev/null || true
    fi
    rm -rf "$home"
}
trap finish EXIT

cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogLevel 1
CONF

{
    read -r address
    read -r session_pid
} < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>>"$log")
export DBUS_SESSION_BUS_ADDRESS="$address"
unset AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY

"$LAUNCHER" --launch-immediately >>"$log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
gsettings set org.gnome.desktop.interface toolkit-accessibility true >>"$log" 2>&1
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true >>"$log" 2>&1

openbox --sm-disable >>"$log" 2>&1 &
pids+=($!)

/usr/bin/python3 "$HERE/orca_speech.py" "$ORCA_SPEECH_LOG" >>"$log" 2>&1 &
pids+=($!)
export ORCA_PID=$!

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
exit "$status"
