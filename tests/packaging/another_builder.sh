# SPDX-License-Identifier: MIT
# Sourced by the packaging tests that build a package twice and compare the two, so that the
# second build is another user's. `another_builder HOME` sets ANOTHER_BUILDER, a prefix for
# the second build's commands: they run in a user namespace of their own as user and group
# 4321 (what they see as their own ids, and as the owner of the files they make), named
# another-builder, with HOME as their home, which holds no configuration. Where user
# namespaces are not allowed (some containers forbid them), only the name and the home
# differ, and the test says so.
another_builder() {
    mkdir -p "$1"
    local identity=(env HOME="$1" USER=another-builder LOGNAME=another-builder)
    local namespace=(unshare --user --map-user=4321 --map-group=4321)
    if "${namespace[@]}" true 2>/dev/null; then
        ANOTHER_BUILDER=("${namespace[@]}" "${identity[@]}")
    else
        echo "note: no user namespaces here; the second builder differs by name and home alone" >&2
        ANOTHER_BUILDER=("${identity[@]}")
    fi
}
