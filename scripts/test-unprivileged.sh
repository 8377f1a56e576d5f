#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a build's tests as a normal user, as a distribution builds: the user pomppeli-test (made
# the first time, a system user without a home or a login), with a fresh HOME and TMPDIR of its
# own, and git's leave (in that HOME) to read the repository, which belongs to another. The
# build tree is lent to that user for the run and given back to its owner after, however the
# run ends. Run by root; as a normal user it simply runs the tests.
#
#   scripts/test-unprivileged.sh BUILD [ctest arguments...]
set -euo pipefail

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
if ! runuser -u "$user" -- test -r "$source_dir/CMakeLists.txt"; then
    echo "$user cannot read $source_dir: keep the tree where every user may read it" >&2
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
    HOME="$scratch/home" TMPDIR="$scratch/tmp" USER="$user" LOGNAME="$user" \
    ctest --test-dir "$build" --output-on-failure "$@"
