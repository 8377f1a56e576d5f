#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a build's tests as a normal user, as a distribution builds (--help). Run by root, the
# user pomppeli-test also gets git's leave (in its HOME) to read the repository, which belongs
# to another.
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: scripts/test-unprivileged.sh [--help] BUILD [CTEST_ARGUMENT...]

Runs the tests of the build tree BUILD as a normal user, as a distribution builds. Run by
root, it runs them as the system user pomppeli-test (made the first time, without a home or
a login), with a fresh HOME and TMPDIR of its own; BUILD is lent to that user for the run
and given back to its owner after, however the run ends. Where the tree lies below a folder
that user may not pass through (a clone in root's home), the run sees it at its own path
through a private view that holds the tree alone; the tree's files must be readable by
every user. Run by a normal user, it simply runs the tests.

Options:
  BUILD           the build tree whose tests run, e.g. build
  CTEST_ARGUMENT  passed to ctest, e.g. -R test_play to run only the tests it matches
  --help          show this help and exit

Exit status:
  0      every test run passed
  1      the tree's files are not readable by the test user
  64     no BUILD folder given
  other  a test failed (ctest's status)
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
esac
if [ $# -lt 1 ] || [ ! -d "$1" ]; then
    usage >&2
    exit 64
fi

build="$(cd "$1" && pwd)"
shift
if [ "$(id -u)" != 0 ]; then
    exec ctest --test-dir "$build" --output-on-failure "$@"
fi

user=pomppeli-test
id -u "$user" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$user"
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")

# The topmost folder on the way to $1 that the user may not pass through; nothing when none.
closed_folder_above() {
    local path="" part
    local -a parts
    IFS=/ read -ra parts <<<"${1#/}"
    for part in "${parts[@]::${#parts[@]}-1}"; do
        path="$path/$part"
        runuser -u "$user" -- test -x "$path" || { echo "$path"; return; }
    done
}

# In a mount namespace of this run's own: each closed folder above the source or the build
# tree is covered by an open one that holds only the trees below it, at their own places.
open_the_way() {
    local closed tree view views="$1" n=0
    for tree in "$source_dir" "$build"; do
        closed=$(closed_folder_above "$tree")
        [ -n "$closed" ] || continue
        view="$views/$n"
        n=$((n + 1))
        (umask 022 && mkdir -p "$view/${tree#"$closed"/}")
        mount --bind "$tree" "$view/${tree#"$closed"/}"
        mount --rbind "$view" "$closed"
    done
}

if [ -z "${POMPPELI_UNPRIVILEGED_VIEW:-}" ] &&
    [ -n "$(closed_folder_above "$source_dir")$(closed_folder_above "$build")" ]; then
    views="$(mktemp -d)"
    chmod 755 "$views"
    status=0
    POMPPELI_UNPRIVILEGED_VIEW="$views" unshare --mount --propagation private -- \
        "$0" "$build" "$@" || status=$?
    # Only the empty folders that the view was made of: never what was mounted on them.
    find "$views" -depth -type d -empty -delete
    exit "$status"
fi
if [ -n "${POMPPELI_UNPRIVILEGED_VIEW:-}" ]; then
    open_the_way "$POMPPELI_UNPRIVILEGED_VIEW"
fi
if ! runuser -u "$user" -- test -r "$source_dir/CMakeLists.txt"; then
    echo "$user cannot read the files of $source_dir: let every user read them" >&2
    exit 1
fi

owner=$(stat -c %u:%g "$build")
scratch=$(mktemp -d)
give_back() {
    chown -R "$owner" "$build"
    rm -rf "$scratch"
}
trap give_back EXIT
mkdir "$scratch/home" "$scratch/tmp"
printf '[safe]\n\tdirectory = *\n' >"$scratch/home/.gitconfig"
chown -R "$user:" "$scratch" "$build"
chmod 755 "$scratch"

echo "Running the tests as $user"
runuser -u "$user" -- env -u XDG_RUNTIME_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
    -u POMPPELI_UNPRIVILEGED_VIEW \
    HOME="$scratch/home" TMPDIR="$scratch/tmp" USER="$user" LOGNAME="$user" \
    ctest --test-dir "$build" --output-on-failure "$@"
