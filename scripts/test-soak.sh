#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shows a test that depends on luck: the suite again and again on a loaded machine (--help).
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: scripts/test-soak.sh [--help] [RUNS [SANITIZED [CTEST_ARGUMENT...]]]

Shows a test that depends on luck. Builds what is missing first, as scripts/test.sh does
(scripts/setup.sh: as root it installs what is missing), then runs the test suite again and
again while a busy loop on every processor loads the machine: RUNS times in build/ and
SANITIZED times in the sanitizer build (scripts/sanitize.sh). Prints each test that failed
with the number of runs it failed in, and keeps a failed run's output in
build/soak-run-N.log. Not part of CI: a change to the tests is checked with it before it is
called done.

Options:
  RUNS            runs in build/ (default 20)
  SANITIZED       runs in the sanitizer build (default 3)
  CTEST_ARGUMENT  passed to ctest, e.g. -R test_play to run only the tests it matches
  --help          show this help and exit

Exit status:
  0      every run passed
  1      a run failed
  64     RUNS or SANITIZED is not a number
  other  installing or building failed
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
esac
runs=${1:-20}
sanitized=${2:-3}
if ! [[ "$runs" =~ ^[0-9]+$ && "$sanitized" =~ ^[0-9]+$ ]]; then
    usage >&2
    exit 64
fi
shift $(($# < 2 ? $# : 2))
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

hogs=()
stop_hogs() {
    [ "${#hogs[@]}" -gt 0 ] && kill "${hogs[@]}" 2>/dev/null
    wait 2>/dev/null || true
}
trap stop_hogs EXIT
for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    hogs+=($!)
done

declare -A failed_runs=()
total=0
# Runs one suite and counts the tests that failed in it.
soak_once() {
    local what=$1 log
    shift
    log=$(mktemp)
    total=$((total + 1))
    if "$@" >"$log" 2>&1; then
        echo "run $total ($what): passed"
    else
        echo "run $total ($what): FAILED"
        local name
        while read -r name; do
            failed_runs[$name]=$((${failed_runs[$name]:-0} + 1))
        done < <(sed -En 's/^[[:space:]]*[0-9]+ - ([^ ]+) \(.*$/\1/p' "$log")
        cp "$log" "$BUILD/soak-run-$total.log"
        echo "  its output: $BUILD/soak-run-$total.log"
    fi
    rm -f "$log"
}

for _ in $(seq "$runs"); do
    soak_once build ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
done
for _ in $(seq "$sanitized"); do
    soak_once sanitizers bash "$ROOT/scripts/sanitize.sh" "$@"
done

echo
echo "$total runs with every processor loaded: $runs ordinary, $sanitized with sanitizers"
if [ "${#failed_runs[@]}" -eq 0 ]; then
    echo "No test failed."
    exit 0
fi
echo "Failed tests (runs failed in):"
for name in "${!failed_runs[@]}"; do
    echo "  $name: ${failed_runs[$name]}"
done | sort
exit 1
