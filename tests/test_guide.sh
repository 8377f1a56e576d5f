#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holds the developer's guide (docs/developers-guide.md) to the tree:
# every path that it names in backticks exists, and every name exists in the sources, as a
# name of its own or as a part of a compound name (`Kivet` in `ilKivet`). Fails listing what
# is missing.
#
# usage: test_guide.sh SOURCE_DIR
set -euo pipefail

root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

sources=(core platform windows tests bench fuzz tools scripts packaging CMakeLists.txt)
missing=()

# The backticked names of the guide, each once, without the quotes of an include.
guide=docs/developers-guide.md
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
done < <(grep -rhoIE '[A-Za-z_][A-Za-z0-9_]*' "${sources[@]}" | sort -u | awk '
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

if [ "${#missing[@]}" -gt 0 ]; then
    echo "FAIL: $guide names what the tree does not hold:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
echo "the guide's $(wc -l <<<"$names") names are all in the tree"
