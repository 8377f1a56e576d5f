#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command as a desktop with a screen reader would: on an X server of its own (Xvfb,
# through x_server.sh), with a private D-Bus session bus and the accessibility bus that
# at-spi-bus-launcher starts on it, and Qt's accessibility turned on. Nothing of the player's
# own session is reached, and every process started here is ended at the end. The buses' own
# messages go to a log, so that the command's error output is its own.
#   tests/atspi_session.sh COMMAND [ARGUMENT...]
set -euo pipefail

if [ -z "${POMPPELI_ATSPI_SESSION:-}" ]; then
    export POMPPELI_ATSPI_SESSION=1
    exec "$(dirname "${BASH_SOURCE[0]}")/x_server.sh" 1280x1024 "$0" "$@"
fi

LAUNCHER=/usr/libexec/at-spi-bus-launcher
[ -x "$LAUNCHER" ] || { echo "$LAUNCHER is missing (Debian's at-spi2-core)" >&2; exit 1; }

runtime="$(mktemp -d)"
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
bus_log="$runtime/buses.log"
session_pid=""
launcher_pid=""
finish() {
    [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null && wait "$launcher_pid" 2>/dev/null
    [ -n "$session_pid" ] && kill "$session_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap finish EXIT

{
    read -r address
    read -r session_pid
} < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>>"$bus_log")
export DBUS_SESSION_BUS_ADDRESS="$address"
unset AT_SPI_BUS_ADDRESS

"$LAUNCHER" --launch-immediately >>"$bus_log" 2>&1 &
launcher_pid=$!
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
exit "$status"
