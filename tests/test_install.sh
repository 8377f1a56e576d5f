#!/usr/bin/env bash
# Installs the built game into a scratch prefix and builds its Debian package, then checks
# both as a desktop would see them: the files in their conventional places, the menu entry
# and the metainfo valid, the menu entry starting the game in the home folder, the icons
# the drawn ones at their sizes, and the package's dependencies.
#
# usage: test_install.sh BUILD_DIR SOURCE_DIR [CMAKE] [CPACK]
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
cmake=${3:-cmake}
cpack=${4:-cpack}

app_id=fi.hurjapomppeli.HurjaPomppeli
binary=hurjapomppeli
icon_sizes=(16 24 32 48 64 128 256)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps readelf; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The files that an installation holds, relative to its prefix.
expected_files() {
    echo "bin/$binary"
    echo "share/applications/$app_id.desktop"
    echo "share/metainfo/$app_id.metainfo.xml"
    for size in "${icon_sizes[@]}"; do
        echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
}

# Width and height of a PNG picture, from its header.
png_size() {
    local bytes
    read -r -a bytes <<<"$(od -An -tu1 -j16 -N8 "$1")"
    echo "$(((bytes[0] << 24) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3]))x$(((bytes[4] << 24) + (bytes[5] << 16) + (bytes[6] << 8) + bytes[7]))"
}

desktop_key() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}

# The drawing that each installed icon size comes from.
drawn_icon() {
    if [ "$1" = 32 ]; then echo "$source_dir/windows/assets/icon.png"; else echo "$source_dir/windows/assets/icon-$1.png"; fi
}

check_file_set() { # ROOT: exactly the expected files, nothing more
    local actual
    actual=$(cd "$1" && find . -type f -o -type l | sed 's|^\./||' | sort)
    if [ "$actual" != "$(expected_files | sort)" ]; then
        fail "files under $1 differ from the expected set:"
        diff <(expected_files | sort) <(echo "$actual") >&2 || true
    fi
}

check_icons() { # PREFIX
    for size in "${icon_sizes[@]}"; do
        local icon="$1/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        [ -f "$icon" ] || continue
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
        cmp -s "$icon" "$(drawn_icon "$size")" || fail "$icon is not $(drawn_icon "$size")"
    done
}

check_menu_entry() { # PREFIX
    local entry="$1/share/applications/$app_id.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    [ "$(desktop_key "$entry" Name)" = "Hehkuvainen HurjaPomppeli -peli" ] || fail "Name is '$(desktop_key "$entry" Name)'"
    [ "$(desktop_key "$entry" Categories)" = "Game;LogicGame;" ] || fail "Categories is '$(desktop_key "$entry" Categories)'"
    [ "$(desktop_key "$entry" Icon)" = "$app_id" ] || fail "Icon is '$(desktop_key "$entry" Icon)'"
    [ "$(desktop_key "$entry" TryExec)" = "$binary" ] || fail "TryExec is '$(desktop_key "$entry" TryExec)'"
    [ "$(desktop_key "$entry" StartupWMClass)" = "$binary" ] || fail "StartupWMClass is '$(desktop_key "$entry" StartupWMClass)'"
    [ -x "$1/bin/$binary" ] || fail "$1/bin/$binary is not an executable"
}

# Runs the entry's command line as a launcher does, from a folder other than home, with a
# stand-in for the game first on the PATH that records where it was started and with what.
check_menu_entry_starts_game_at_home() { # PREFIX
    local entry="$1/share/applications/$app_id.desktop" command_line
    command_line=$(desktop_key "$entry" Exec)
    case "$command_line" in
    *%* | *\\*)
        fail "Exec '$command_line' has field codes or escapes that this check does not unquote"
        return
        ;;
    esac
    mkdir -p "$scratch/launch/home" "$scratch/launch/elsewhere" "$scratch/launch/bin"
    cat >"$scratch/launch/bin/$binary" <<'EOF'
#!/bin/sh
pwd -P >"$LAUNCH_RECORD"
echo "$#" >>"$LAUNCH_RECORD"
EOF
    chmod +x "$scratch/launch/bin/$binary"
    # Without escapes or field codes, the entry's quoting is the shell's double quoting.
    eval "set -- $command_line"
    (cd "$scratch/launch/elsewhere" &&
        HOME="$scratch/launch/home" PATH="$scratch/launch/bin:$PATH" \
            LAUNCH_RECORD="$scratch/launch/record" "$@") || fail "Exec '$command_line' failed"
    if [ ! -f "$scratch/launch/record" ]; then
        fail "Exec '$command_line' did not start $binary"
        return
    fi
    local started_in arguments
    started_in=$(sed -n 1p "$scratch/launch/record")
    arguments=$(sed -n 2p "$scratch/launch/record")
    [ "$started_in" = "$(cd "$scratch/launch/home" && pwd -P)" ] ||
        fail "the menu entry starts the game in $started_in, not in the home folder"
    [ "$arguments" = 0 ] || fail "the menu entry passes $arguments arguments to the game"
}

check_metainfo() { # ROOT (the tree that holds usr/ or the prefix's share/)
    appstreamcli validate-tree --no-net "$1" || fail "appstreamcli rejects the metainfo under $1"
    local metainfo
    metainfo=$(find "$1" -name "$app_id.metainfo.xml")
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
    grep -q "<screenshot type=\"default\">" "$metainfo" && grep -q "<caption>" "$metainfo" ||
        fail "the metainfo has no described screenshot"
}

# The Debian package of every shared library that a program needs by name.
needed_packages() {
    local program=$1 soname path
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(ldd "$program" | awk -v so="$soname" '$1 == so { print $3 }')
        if [ -z "$path" ]; then
            echo "unresolved:$soname" # fails the check of Depends below, by this name
            continue
        fi
        { dpkg -S "$path" || dpkg -S "${path#/usr}" || dpkg -S "/usr$path"; } 2>/dev/null |
            grep -v '^diversion' | head -n 1 | cut -d: -f1
    done
}

# ---- cmake --install

prefix="$scratch/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
    cat "$scratch/install.log" >&2
    fail "cmake --install failed"
    exit 1
}
check_file_set "$prefix"
check_icons "$prefix"
check_menu_entry "$prefix"
check_menu_entry_starts_game_at_home "$prefix"
check_metainfo "$prefix"

# ---- cpack -G DEB

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/deb" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    fail "cpack -G DEB failed"
    exit 1
}
packages=("$scratch"/deb/*.deb)
[ "${#packages[@]}" = 1 ] && [ -f "${packages[0]}" ] || { fail "cpack made ${packages[*]}"; exit 1; }
package=${packages[0]}

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = hurjapomppeli ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$(sed -n 's/^project(HurjaPomppeli VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")" ] ||
    fail "Version '$(field Version)' is not the project's"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
echo "Depends: $depends"

dpkg -x "$package" "$scratch/unpacked"
outside=$(dpkg-deb -c "$package" | awk '{ print $6 }' | grep -v '^\./usr/' | grep -v '^\./$' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
check_file_set "$scratch/unpacked/usr"
check_icons "$scratch/unpacked/usr"
check_menu_entry "$scratch/unpacked/usr"
check_metainfo "$scratch/unpacked"

program="$scratch/unpacked/usr/bin/$binary"
needed=$(needed_packages "$program" | sort -u)
[ -n "$needed" ] || fail "found no packages for the libraries of $program"
depended_on=$(sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | tr -d ' ')
for needed_package in $needed; do
    grep -Fxq "$needed_package" <<<"$depended_on" ||
        fail "Depends lacks $needed_package, which provides a library that $binary needs"
done
grep -q "libqt6widgets6 (>= " <<<"$depends" || fail "Depends does not bound the Qt version"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installation and Debian package: all checks passed"
