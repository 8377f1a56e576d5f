#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks in Release into build-bench/ and runs them against their budgets (--help).
set -uo pipefail

usage() {
    cat <<'USAGE'
Usage: scripts/bench.sh [--help] [OPTION...]

Builds the benchmarks in Release into build-bench/ (installing valgrind when it is missing)
and runs them, from any folder:
  1. the rules and the score codec under Google Benchmark (bench_rules), with their
     absolute budgets;
  2. start-up, window openings and taps of the game against a minimal Qt program, side by
     side in the same run (bench_ui), on the offscreen platform and, where Xvfb is
     installed, on an X server started for the purpose. Their budgets are kept in
     instructions counted under valgrind's callgrind; times and peak memory are reported
     beside them.
Each budget is printed as met or MISSED. The whole output is also written to
build-bench/results-COMMIT.txt (COMMIT-dirty when the tree has uncommitted changes).

Options (the start-up and interaction benchmark's, bench_ui's):
  --startup-runs=N   timed start-ups of each program (default 21)
  --open-runs=N      timed runs of the window openings (default 11)
  --count-runs=N     start-ups of each program counted under callgrind (default 5)
  --taps=N           taps of each timed tap run (default 1000)
  --tap-runs=N       timed tap runs (default 3)
  --counted-taps=N   taps counted under callgrind (default 200)
  --warm-up=N        uncounted taps before the counted or timed ones (default 50)
  --cpu=N            the processor the tap probes run on (default the last one)
  --no-realtime      run the tap probes without a real-time priority
  --help             show this help and exit

Exit status:
  0   every budget met
  1   a budget missed
  2   something failed: installing valgrind, the build, a benchmark or a probe
  64  a wrong option
USAGE
}
for argument in "$@"; do
    case "$argument" in
    --help) usage; exit 0 ;;
    --startup-runs=[0-9]* | --open-runs=[0-9]* | --count-runs=[0-9]* | --taps=[0-9]* | \
        --tap-runs=[0-9]* | --counted-taps=[0-9]* | --warm-up=[0-9]* | --cpu=[0-9]* | --no-realtime) ;;
    *) usage >&2; exit 64 ;;
    esac
done

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"

# valgrind counts the instructions; its headers also let the probes mark what it counts.
if ! command -v valgrind >/dev/null || [ ! -f /usr/include/valgrind/callgrind.h ]; then
    echo "Installing valgrind"
    export DEBIAN_FRONTEND=noninteractive
    { apt-get update -qq && apt-get install -y -qq --no-install-recommends valgrind; } >/dev/null ||
        exit 2
fi

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DPOMPPELI_BENCH=ON \
    -DBUILD_TESTING=OFF >/dev/null || exit 2
cmake --build "$BUILD" -j2 --target benchmarks >/dev/null || exit 2

# Everything the run prints also goes to a results file named by the commit it measured.
commit=$(git -C "$ROOT" rev-parse --short=12 HEAD 2>/dev/null || echo unknown)
if [ "$commit" != unknown ] && [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=no)" ]; then
    commit="$commit-dirty"
fi
RESULTS="$BUILD/results-$commit.txt"
exec > >(tee "$RESULTS") 2>&1

echo "Commit: $commit"
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "Load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# The run's status is the worst of the benchmarks': 1 a budget missed, 2 a failure; a
# benchmark that crashed (a signal's status) counts as a failure.
worst=0
note_status() {
    local status=$(($1 > 2 ? 2 : $1))
    if [ "$status" -gt "$worst" ]; then
        worst=$status
    fi
}

"$BUILD/bench/bench_rules" --benchmark_min_time=0.2 --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
note_status $?

xvfb_pid=
display_file=
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    if [ -n "$display_file" ]; then
        rm -f "$display_file"
    fi
}
trap stop_xvfb EXIT

# Starts a private X server and sets `display` once the server has written its number.
display=
# With two processors or more it gets the first one to itself at a real-time priority, so the
# replies that a repaint waits for never queue behind other programs; the tap probes run on
# the last processor.
start_xvfb() {
    local launcher=()
    if [ "$(nproc)" -ge 2 ] && chrt -f 50 true 2>/dev/null; then
        launcher=(chrt -f 50 taskset -c 0)
    fi
    display_file="$(mktemp)"
    "${launcher[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s "$display_file" ]; then
            display=":$(tr -d '[:space:]' <"$display_file")"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

echo
if command -v Xvfb >/dev/null && start_xvfb; then
    "$BUILD/bench/bench_ui" --platform=offscreen "--platform=xcb:$display" "$@"
    note_status $?
elif command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
        'exec "$0" --platform=offscreen --platform=xcb:"$DISPLAY" "$@"' \
        "$BUILD/bench/bench_ui" "$@"
    note_status $?
else
    echo "No X server available: measuring on the offscreen platform only."
    "$BUILD/bench/bench_ui" --platform=offscreen "$@"
    note_status $?
fi

echo
echo "Results: $RESULTS"
exit "$worst"
