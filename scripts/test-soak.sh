#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shows a test that depends on luck: runs the whole suite again and again while a busy loop on
# every processor loads the machine, RUNS times in the ordinary build and SANITIZED times in
# the sanitizer build, and prints each test that failed with the number of runs it failed in.
# Not part of CI: a change to the tests is checked with it before it is called done. Builds
# what is missing first, as scripts/test.sh does (as root it installs what is missing).
#
#   scripts/test-soak.sh [RUNS [SANITIZED [ctest arguments...]]]   defaults: 20 and 3
#                                        e.g. scripts/test-soak.sh 50 0 -R 'test_accessibility'
#
# Exits with 0 when every run passed, 1 otherwise.
set -euo pipefail

runs=${1:-20}
sanitized=${2:-3}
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
