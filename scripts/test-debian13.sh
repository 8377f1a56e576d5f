#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/test.sh on a fresh Debian 13 ("trixie") inside a chroot (--help).
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: scripts/test-debian13.sh [--help] [FOLDER]

Runs the project's CI, scripts/test.sh, on a fresh Debian 13 ("trixie") in a chroot, as
root. Makes the chroot in FOLDER with debootstrap the first time (installing debootstrap
when it is missing), from the Debian archive that this machine's apt already uses, and
reuses it afterwards; delete the folder to start again from nothing. Mounts /proc, /sys,
/dev, /dev/pts and /dev/shm in it, copies the repository's committed tree (git archive
HEAD: nothing uncommitted, no build folder) to /srv/hurjapomppeli there and runs
scripts/test.sh inside, with a ccache kept in the chroot. Unmounts everything when it ends,
however it ends. Needs about 3 GB of disk.

Options:
  FOLDER  where the chroot is kept (default /var/tmp/hurjapomppeli-trixie)
  --help  show this help and exit

Exit status:
  0      scripts/test.sh passed in Debian 13
  1      not run as root, or FOLDER holds an unfinished chroot
  64     a wrong argument
  130    stopped by SIGINT, SIGTERM or SIGHUP (everything unmounted)
  other  making the chroot failed, or scripts/test.sh failed there (its status)
USAGE
}
case "${1-}" in
--help) usage; exit 0 ;;
-*) usage >&2; exit 64 ;;
esac
[ $# -le 1 ] || { usage >&2; exit 64; }

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CHROOT="$(realpath -m "${1:-/var/tmp/hurjapomppeli-trixie}")"
SUITE=trixie
READY_MARK="$CHROOT/.hurjapomppeli-chroot-ready"
# Where every user may read it: scripts/test.sh runs the tests as a normal user too.
TREE_IN_CHROOT=/srv/hurjapomppeli

if [ "$(id -u)" -ne 0 ]; then
    echo "test-debian13.sh: run as root (debootstrap, chroot and mount need it)" >&2
    exit 1
fi

# The first deb.debian.org-style archive in this machine's apt sources (deb822 or one-line).
machine_mirror() {
    local mirror=""
    if [ -r /etc/apt/sources.list.d/debian.sources ]; then
        mirror="$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)"
    fi
    if [ -z "$mirror" ] && [ -r /etc/apt/sources.list ]; then
        mirror="$(awk '/^deb / && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /^https?:/) {print $i; exit}}' /etc/apt/sources.list)"
    fi
    echo "${mirror:-http://deb.debian.org/debian}"
}

make_chroot() {
    if [ -e "$READY_MARK" ]; then
        echo "Reusing the Debian 13 chroot in $CHROOT"
        return
    fi
    if [ -d "$CHROOT" ] && [ -n "$(ls -A "$CHROOT")" ]; then
        echo "test-debian13.sh: $CHROOT is there but was not finished; remove it and run again" >&2
        exit 1
    fi
    command -v debootstrap >/dev/null || {
        echo "Installing debootstrap"
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
    }
    local mirror
    mirror="$(machine_mirror)"
    echo "Making a Debian 13 chroot in $CHROOT from $mirror"
    mkdir -p "$CHROOT"
    debootstrap --variant=minbase "$SUITE" "$CHROOT" "$mirror"
    # Packages installed in the chroot must not start services on this machine.
    printf '#!/bin/sh\nexit 101\n' >"$CHROOT/usr/sbin/policy-rc.d"
    chmod 755 "$CHROOT/usr/sbin/policy-rc.d"
    touch "$READY_MARK"
}

MOUNTED=()
mount_in_chroot() { # mount arguments... target-inside-chroot
    local target="$CHROOT${*: -1}"
    mkdir -p "$target"
    # One left over by a run that was killed outright is used as it is.
    mountpoint -q "$target" && return
    mount "${@:1:$#-1}" "$target"
    MOUNTED+=("$target")
}

unmount_all() {
    local i
    for ((i = ${#MOUNTED[@]} - 1; i >= 0; i--)); do
        umount "${MOUNTED[i]}" 2>/dev/null || umount -l "${MOUNTED[i]}" || true
    done
    MOUNTED=()
}

make_chroot
trap unmount_all EXIT
trap 'exit 130' INT TERM HUP

mount_in_chroot -t proc proc /proc
mount_in_chroot --bind /sys /sys
mount -o remount,bind,ro "$CHROOT/sys" || true
mount_in_chroot --bind /dev /dev
mount_in_chroot --bind /dev/pts /dev/pts
mount_in_chroot -t tmpfs -o mode=1777 tmpfs /dev/shm
cp -L /etc/resolv.conf "$CHROOT/etc/resolv.conf" 2>/dev/null || true

echo "Copying the committed tree ($(git -C "$ROOT" rev-parse --short HEAD)) to $TREE_IN_CHROOT"
rm -rf "${CHROOT:?}$TREE_IN_CHROOT"
mkdir -p "$CHROOT$TREE_IN_CHROOT"
git -C "$ROOT" archive --format=tar HEAD | tar -x -C "$CHROOT$TREE_IN_CHROOT"

in_chroot() {
    chroot "$CHROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive CMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
}

# The test builds everything twice from a fresh copy; ccache, kept in the chroot, makes the
# next run's compiles quick. It is this script's own helper, not one the game needs.
if ! in_chroot sh -c 'command -v ccache' >/dev/null; then
    in_chroot apt-get update -qq
    in_chroot apt-get install -y -qq --no-install-recommends ccache
fi

echo "Running scripts/test.sh in Debian $(cat "$CHROOT/etc/debian_version")"
in_chroot bash "$TREE_IN_CHROOT/scripts/test.sh"
echo "test-debian13.sh: every test passed on Debian 13"
