#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holds the developer's guide (docs/developers-guide.md) to the tree:
# every path that it names in backticks exists, and every name exists in the sources, as a
# name of its own or as a part of a compound name (`Kivet` in `ilKivet`). Fails listing what
# is missing. Where the guide pairs names with a file, "`name` (`file`)", the file must define
# each name.
#
# test_documents runs it on the guide, and on a guide that pairs names with the wrong files.
#
# usage: guide_names.sh SOURCE_DIR [GUIDE]   (GUIDE absolute, or relative to the current folder)
set -euo pipefail

root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
guide=$(realpath "${2:-$root/docs/developers-guide.md}")
cd "$root"

sources=(core platform windows tests bench fuzz tools scripts packaging CMakeLists.txt)
missing=()

# The backticked names of the guide, each once, without the quotes of an include.
names=$(grep -o '`[^`]*`' "$guide" | tr -d '`"' | sort -u)
[ -n "$names" ] || { echo "FAIL: no names found in $guide" >&2; exit 1; }

code_names=()
while IFS= read -r name; do
    case "$name" in
    */*) # a path from the top of the tree
        [ -e "$name" ] || missing+=("path $name") ;;
    *.cpp | *.h | *.sh | *.cmake) # a file somewhere in the tree
        [ -n "$(find "${sources[@]}" -name "$name" -print -quit)" ] || missing+=("file $name") ;;
    *) # names in code: Class::member, object->member(), namespace::, a line of code
        code_names+=("$name") ;;
    esac
done <<<"$names"

# The names in code that the sources' text files do not hold, as a name of their own or as the
# start or a later part of a compound name.
while IFS= read -r word; do
    [ -n "$word" ] && missing+=("name $word")
done < <(grep -rhoIE --exclude=guide-wrong-pairing.md '[A-Za-z_][A-Za-z0-9_]*' "${sources[@]}" | sort -u | awk '
    FNR == NR { wanted[$0] = 1; next }
    { held[$0] = 1 }
    END {
        for (word in wanted) {
            if (word in held)
                continue
            pattern = "^([A-Za-z0-9_]*[a-z0-9_])?" word "([A-Z0-9_][A-Za-z0-9_]*)?$"
            found = 0
            for (name in held)
                if (name ~ pattern) { found = 1; break }
            if (!found)
                print word
        }
    }' <(printf '%s\n' "${code_names[@]}" | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u) -)

# Where the guide pairs names with a file, "`name` (`file`)" or "`a`, `b` (`file`)", the file
# must define each name: a class, a namespace, a function or a variable declared there, a
# shell function or a CMake function or option. A name that the file only uses does not count.
defines() { # FILE NAME
    local file=$1 name=${2##*::}
    name=${name%()}
    case "$file" in
    *.sh) grep -qP "^\s*(function\s+)?\Q$name\E\s*\(\)|^\s*(local\s+|readonly\s+)?\Q$name\E=" "$file" ;;
    *.cmake | *CMakeLists.txt)
        grep -qiP "^\s*(function|macro|option|set|add_\w+)\(\s*\Q$name\E\b" "$file" ;;
    *) grep -qP "\b(class|struct|union|namespace|enum(\s+class)?|using)\s+\Q$name\E\b|#define\s+\Q$name\E\b|^(\w+::)+\Q$name\E\s*\(|(?:[\w>*&\]](?<!\breturn)(?<!\bnew)(?<!\bthrow)(?<!\bcase)(?<!\belse)\s+|[*&]\s*)(\w+::)*\Q$name\E\s*(\(|=|\{|;|\[)" "$file" ;;
    esac
}
pairings=0
while IFS=$'\t' read -r list file; do
    if [[ "$file" != */* ]]; then # a file named without its folder
        file=$(find "${sources[@]}" -name "$file" -print -quit)
    fi
    [ -f "$file" ] || continue # a folder, or a path that the first check reports
    while IFS= read -r name; do
        [[ "$name" =~ ^[A-Za-z_][A-Za-z0-9_:~]*(\(\))?$ ]] || continue
        pairings=$((pairings + 1))
        defines "$file" "$name" || missing+=("pairing \`$name\` (\`$file\`): $file does not define $name")
    done < <(grep -o '`[^`]*`' <<<"$list" | tr -d '`')
done < <(tr '\n' ' ' <"$guide" | tr -s ' ' |
    grep -oP '(`[^`]+`(, | and |, and ))*`[^`]+` \(`[^`]+`\)' |
    sed -E 's/^(.*) \(`([^`]+)`\)$/\1\t\2/')

if [ "${#missing[@]}" -gt 0 ]; then
    echo "FAIL: $guide names what the tree does not hold:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
echo "the guide's $(wc -l <<<"$names") names are all in the tree, and its $pairings pairings of a name with a file hold"
