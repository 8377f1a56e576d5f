#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built game into a scratch prefix and builds its Debian package, then checks
# both as a desktop and a distribution would see them: every file in its place and nothing
# else, the menu entry, the metainfo and the manual page valid, the version of the project
# everywhere it shows, the icons the drawn ones, the copyright the project's licence, the
# package's dependencies, and lintian with nothing to say beyond the information tags that
# docs/packaging.md explains.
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
version=$(sed -n 's/^project(HurjaPomppeli VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
release_date=$(sed -n 's/^set(POMPPELI_RELEASE_DATE \([0-9-]*\))$/\1/p' "$source_dir/packaging/Install.cmake")
# The addresses that the builder gave, if any (empty by default): only those may be shipped.
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
homepage=$(cache_value POMPPELI_HOMEPAGE_URL)
screenshot=$(cache_value POMPPELI_SCREENSHOT_URL)

# Information tags that stay, each explained in docs/packaging.md, and nothing else:
# lintian's fortify check cannot tell a program whose calls need no check from one built
# without the flag; the component's id is the desktop entry's name, capitals included; and
# the metainfo names its developer twice (below, after the tools are found).
lintian_allowed=("I: $binary: hardening-no-fortify-functions [usr/games/$binary]")
appstream_allowed=("cid-contains-uppercase-letter")

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-parsechangelog dpkg-shlibdeps readelf lintian man iconv; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/setup.sh installs it)" >&2; exit 1; }
done
[ -n "$version" ] || { echo "no version in $source_dir/CMakeLists.txt" >&2; exit 1; }

# The metainfo has <developer> for AppStream 1.0 and <developer_name> for 0.16, which knows no
# other. Each version may remark on the one that it does not take, and only that: 0.16
# (Debian 12) does not know <developer>, 1.0 (Debian 13) calls <developer_name> deprecated.
appstream_major=$(appstreamcli --version | sed -n 's/.*[Vv]ersion: *\([0-9][0-9]*\)\..*/\1/p' | head -n 1)
[ -n "$appstream_major" ] || { echo "appstreamcli --version names no version" >&2; exit 1; }
if [ "$appstream_major" -ge 1 ]; then
    appstream_allowed+=("developer-name-tag-deprecated")
else
    appstream_allowed+=("unknown-tag developer")
fi
# AppStream 1.0 asks every component for a home page, a warning without one; the project owns
# no address, so a build that was given none ships none, and that warning (which lintian
# repeats as a failed validation) is the one remark that its absence may cause.
if [ -z "$homepage" ] && [ "$appstream_major" -ge 1 ]; then
    appstream_allowed+=("url-homepage-missing")
    lintian_allowed+=("W: $binary: appstream-metadata-validation-failed")
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The files that an installation holds, relative to its prefix; the program's folder is
# the first argument (bin or games for a prefix, games for the package), the second is
# "package" for the package, which alone has a copyright and a changelog.
expected_files() {
    echo "$1/$binary"
    echo "share/applications/$app_id.desktop"
    echo "share/metainfo/$app_id.metainfo.xml"
    echo "share/man/man6/$binary.6.gz"
    echo "share/man/fi/man6/$binary.6.gz"
    echo "share/doc/$binary/NEWS"
    if [ "${2:-}" = package ]; then
        echo "share/doc/$binary/copyright"
        echo "share/doc/$binary/changelog.gz"
    fi
    for size in "${icon_sizes[@]}"; do
        echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
    echo "share/icons/hicolor/scalable/apps/$app_id.svg"
    echo "share/icons/hicolor/symbolic/apps/$app_id-symbolic.svg"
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

check_file_set() { # ROOT PROGRAM_FOLDER [package]: exactly the expected files, nothing more
    local actual
    actual=$(cd "$1" && find . -type f -o -type l | sed 's|^\./||' | sort)
    if [ "$actual" != "$(expected_files "$2" "${3:-}" | sort)" ]; then
        fail "files under $1 differ from the expected set:"
        diff <(expected_files "$2" "${3:-}" | sort) <(echo "$actual") >&2 || true
    fi
    [ -x "$1/$2/$binary" ] || fail "$1/$2/$binary is not an executable"
}

check_icons() { # PREFIX
    for size in "${icon_sizes[@]}"; do
        local icon="$1/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        [ -f "$icon" ] || continue
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
        cmp -s "$icon" "$(drawn_icon "$size")" || fail "$icon is not $(drawn_icon "$size")"
    done
    local scalable="$1/share/icons/hicolor/scalable/apps/$app_id.svg"
    local symbolic="$1/share/icons/hicolor/symbolic/apps/$app_id-symbolic.svg"
    cmp -s "$scalable" "$source_dir/packaging/icons/$app_id.svg" || fail "$scalable is not the drawn one"
    cmp -s "$symbolic" "$source_dir/packaging/icons/$app_id-symbolic.svg" || fail "$symbolic is not the drawn one"
    grep -q 'viewBox="0 0 16 16"' "$symbolic" || fail "the symbolic icon is not drawn on 16 x 16"
    local colours
    colours=$(grep -o '\(fill\|stroke\|stop-color\)="[^"]*"' "$symbolic" | sort -u)
    [ "$(wc -l <<<"$colours")" = 1 ] && ! grep -q 'url(' <<<"$colours" ||
        fail "the symbolic icon is not one colour: $colours"
}

check_menu_entry() { # PREFIX PROGRAM_FOLDER
    local entry="$1/share/applications/$app_id.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    [ "$(desktop_key "$entry" Name)" = "Hehkuvainen HurjaPomppeli -peli" ] || fail "Name is '$(desktop_key "$entry" Name)'"
    [ "$(desktop_key "$entry" Categories)" = "Game;LogicGame;" ] || fail "Categories is '$(desktop_key "$entry" Categories)'"
    [ "$(desktop_key "$entry" Icon)" = "$app_id" ] || fail "Icon is '$(desktop_key "$entry" Icon)'"
    [ "$(desktop_key "$entry" TryExec)" = "$binary" ] || fail "TryExec is '$(desktop_key "$entry" TryExec)'"
    [ "$(desktop_key "$entry" StartupWMClass)" = "$binary" ] || fail "StartupWMClass is '$(desktop_key "$entry" StartupWMClass)'"
    # The game finds its score file by itself, wherever it is started: the program alone,
    # found on the PATH, without arguments.
    [ "$(desktop_key "$entry" Exec)" = "$binary" ] || fail "Exec is '$(desktop_key "$entry" Exec)', not '$binary'"
}

# Lines of a validator's report whose tag is not in the allowed list (all the arguments
# after the first).
unexplained() { # REPORT ALLOWED...
    local report=$1 line allowed known
    shift
    while IFS= read -r line; do
        known=0
        for allowed in "$@"; do
            [[ "$line" == *"$allowed"* ]] && known=1
        done
        [ "$known" = 1 ] || echo "$line"
    done <"$report"
}

check_metainfo() { # ROOT (the tree that holds usr/ or the prefix's share/)
    local metainfo
    metainfo=$(find "$1" -name "$app_id.metainfo.xml")
    local status=0
    appstreamcli validate-tree --pedantic --no-net "$1" >"$scratch/appstream.log" 2>&1 || status=$?
    grep -E '^ *[EWIP]: ' "$scratch/appstream.log" | sed 's/^ *//' >"$scratch/appstream.tags" || true
    local remarks
    remarks=$(unexplained "$scratch/appstream.tags" "${appstream_allowed[@]/#/: }")
    [ -z "$remarks" ] || fail "appstreamcli --pedantic remarks on the metainfo under $1:"$'\n'"$remarks"
    # A failed validation is explained only by a warning allowed above.
    [ "$status" = 0 ] || grep -q '^W: ' "$scratch/appstream.tags" ||
        fail "appstreamcli rejects the metainfo under $1: $(cat "$scratch/appstream.log")"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
    if [ -n "$screenshot" ]; then
        grep -q "<image>$screenshot</image>" "$metainfo" && grep -q "<caption>" "$metainfo" ||
            fail "the metainfo has no described screenshot at $screenshot"
    else
        ! grep -q "<screenshot" "$metainfo" || fail "the metainfo names a screenshot that no one serves"
    fi
    if [ -n "$homepage" ]; then
        grep -q "<url type=\"homepage\">$homepage</url>" "$metainfo" ||
            fail "the metainfo does not name the home page $homepage"
    else
        ! grep -q "<url" "$metainfo" || fail "the metainfo names an address that the builder did not give"
    fi
    grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" ||
        fail "the metainfo's releases do not name $version with its date"
    grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the metainfo names no project licence MIT"
    grep -q "<metadata_license>CC0-1.0</metadata_license>" "$metainfo" || fail "the metainfo's own licence is not CC0-1.0"
    grep -q '<developer id="[^"]\+">' "$metainfo" || fail "the metainfo names no developer with an id"
    grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no content rating"
}

check_manual_page() { # PAGE SECTION-TITLES...
    local page=$1 warnings section
    shift
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$scratch/man.txt") ||
        fail "man cannot format $page"
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
    grep -q "^hurjapomppeli $version " "$scratch/man.txt" || fail "$page is not of version $version"
    for section in "$@"; do
        grep -q "^$section\$" "$scratch/man.txt" || fail "$page has no section $section"
    done
    grep -q 'XDG_DATA_HOME/hurjapomppeli/Pomppeli.scr' "$scratch/man.txt" ||
        fail "$page does not say where the score file is kept"
    if [ -n "$homepage" ]; then
        grep -qF "$homepage" "$scratch/man.txt" || fail "$page does not name the home page $homepage"
    else
        ! grep -q 'https\?://' "$scratch/man.txt" || fail "$page names an address that the builder did not give"
    fi
}

check_manual_pages() { # PREFIX: in English and in Finnish
    check_manual_page "$1/share/man/man6/$binary.6.gz" \
        NAME SYNOPSIS DESCRIPTION KEYS FILES ENVIRONMENT SIGNALS
    check_manual_page "$1/share/man/fi/man6/$binary.6.gz" \
        NIMI YLEISKATSAUS KUVAUS "NÄPPÄIMET" TIEDOSTOT "YMPÄRISTÖ" SIGNAALIT
}

check_news() { # PREFIX: NEWS tells of this version first, with its date
    local news="$1/share/doc/$binary/NEWS"
    cmp -s "$news" "$source_dir/NEWS" || fail "$news is not the project's NEWS"
    [ "$(grep -m 1 '^HurjaPomppeli ' "$news")" = "HurjaPomppeli $version ($release_date)" ] ||
        fail "NEWS does not begin with version $version of $release_date"
}

check_documents() { # PREFIX: the package's copyright and changelog
    local doc="$1/share/doc/$binary"
    gzip -t "$doc/changelog.gz" || fail "$doc/changelog.gz is no gzip file"
    [ "$(gzip -dc "$doc/changelog.gz" | head -n 1)" = "$binary ($version) unstable; urgency=medium" ] ||
        fail "the changelog does not begin with version $version"
    # Made from NEWS: an entry for each of its releases, the newest with its points word for
    # word, in a form that dpkg reads.
    gzip -dc "$doc/changelog.gz" >"$scratch/changelog"
    [ "$(grep -c "^$binary (" "$scratch/changelog")" = "$(grep -c '^HurjaPomppeli ' "$source_dir/NEWS")" ] ||
        fail "the changelog has not an entry for each release of NEWS"
    local news_points changelog_points
    news_points=$(awk '/^HurjaPomppeli / { releases++; next } releases == 1 && NF' "$source_dir/NEWS")
    changelog_points=$(dpkg-parsechangelog -l "$scratch/changelog" -SChanges | sed '1,/^\.$/d') ||
        fail "dpkg cannot read the changelog"
    [ -n "$news_points" ] && [ "$news_points" = "$changelog_points" ] ||
        fail "the changelog's newest entry does not say what NEWS says of $version"
    [ "$(head -n 1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
        fail "the copyright file is not in the machine-readable format"
    grep -q "^License: MIT$" "$doc/copyright" || fail "the copyright file gives no MIT licence"
    # The licence text in the copyright file is the LICENSE file's, after its copyright line.
    local licence_text copyright_text
    licence_text=$(sed '1,/^Copyright (c)/d' "$source_dir/LICENSE" | sed '/^$/d')
    copyright_text=$(awk 'BEGIN { RS = "" } /^License: MIT\n/' "$doc/copyright" | sed '1d; s/^ //; /^\.$/d')
    [ "$(tr -s ' \n' '  ' <<<"$licence_text")" = "$(tr -s ' \n' '  ' <<<"$copyright_text")" ] ||
        fail "the MIT text of the copyright file differs from LICENSE"
}

# The version that the version box shows after the title, as the program holds it: a string
# of its own (kVersio, which the build makes from project()).
check_version_box() { # PROGRAM
    LC_ALL=C grep -q -a -P "(?<![0-9.])\\Q$version\\E\\x00" "$1" ||
        fail "$1 does not hold the version $version for its version box"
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

# ---- cmake --install: the program in bin/, or in games/ as the builder asked

prefix="$scratch/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
    cat "$scratch/install.log" >&2
    fail "cmake --install failed"
    exit 1
}
if [ "$(cache_value POMPPELI_GAMES_DIR)" = ON ]; then program_folder=games; else program_folder=bin; fi
check_file_set "$prefix" "$program_folder"
check_icons "$prefix"
check_menu_entry "$prefix"
check_metainfo "$prefix"
check_manual_pages "$prefix"
check_news "$prefix"

# ---- cpack -G DEB: the program in /usr/games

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
[ "$(field Version)" = "$version" ] || fail "Version '$(field Version)' is not the project's $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Homepage)" = "$homepage" ] || fail "Homepage is '$(field Homepage)', not '$homepage'"
long_lines=$(field Description | awk 'length($0) >= 80')
[ -z "$long_lines" ] || fail "description lines of 80 columns or more: $long_lines"
depends=$(field Depends)
echo "Depends: $depends"

dpkg -x "$package" "$scratch/unpacked"
outside=$(dpkg-deb -c "$package" | awk '{ print $6 }' | grep -v '^\./usr/' | grep -v '^\./$' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
check_file_set "$scratch/unpacked/usr" games package
check_icons "$scratch/unpacked/usr"
check_menu_entry "$scratch/unpacked/usr"
check_metainfo "$scratch/unpacked"
check_manual_pages "$scratch/unpacked/usr"
check_news "$scratch/unpacked/usr"
check_documents "$scratch/unpacked/usr"

program="$scratch/unpacked/usr/games/$binary"
check_version_box "$program"
needed=$(needed_packages "$program" | sort -u)
[ -n "$needed" ] || fail "found no packages for the libraries of $program"
depended_on=$(sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | tr -d ' ')
# Qt's own Finnish texts, which the game loads, come with no library that it links.
for needed_package in $needed qt6-translations-l10n; do
    grep -Fxq "$needed_package" <<<"$depended_on" ||
        fail "Depends lacks $needed_package, which $binary needs"
done
grep -q "libqt6widgets6 (>= " <<<"$depends" || fail "Depends does not bound the Qt version"

# Debian's hardening: bound at start with a read-only relocation table, the stack protected,
# and stripped of what nothing reads at run time.
# (The listings are read whole first: grep -q would cut readelf off, which pipefail reports.)
dynamic=$(readelf -d "$program")
segments=$(readelf -l -W "$program")
symbols=$(readelf --dyn-syms -W "$program")
sections=$(readelf -S -W "$program")
grep -q 'BIND_NOW' <<<"$dynamic" || fail "$program is not linked with -z now"
grep -q 'GNU_RELRO' <<<"$segments" || fail "$program has no read-only relocations"
grep -q ' __stack_chk_fail@' <<<"$symbols" || fail "$program has no stack protector"
! grep -q '\.debug_' <<<"$sections" || fail "$program keeps its debugging information"
! grep -E -q ' \.(comment|note) ' <<<"$sections" || fail "$program keeps a .comment or .note section"

# lintian exits with 2 for errors and warnings, with 1 when it could not check the package.
lintian_status=0
lintian -EvIL +pedantic --fail-on error,warning "$package" >"$scratch/lintian.log" 2>"$scratch/lintian.err" ||
    lintian_status=$?
[ "$lintian_status" != 1 ] || fail "lintian could not check the package: $(cat "$scratch/lintian.err")"
grep -E '^[EWIPXO]: ' "$scratch/lintian.log" >"$scratch/lintian.tags" || true
remarks=$(unexplained "$scratch/lintian.tags" "${lintian_allowed[@]}")
[ -z "$remarks" ] || fail "lintian -EvIL +pedantic reports:"$'\n'"$remarks"
# It fails only on errors and warnings, each of which is a tag above.
[ "$lintian_status" = 0 ] || grep -q '^W: ' "$scratch/lintian.tags" ||
    fail "lintian failed with nothing to say: $(cat "$scratch/lintian.err")"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installation and Debian package: all checks passed"
