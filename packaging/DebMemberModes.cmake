# SPDX-License-Identifier: MIT
# Run by cpack when it has made the packages (CPACK_POST_BUILD_SCRIPTS). The members of a
# Debian package (debian-binary, control.tar.*, data.tar.*) are stored with the modes of the
# files that cpack wrote for them, which follow the builder's umask; this gives every member
# mode 644, in place, so that the package's bytes do not depend on the umask.
#
# An ar archive is "!<arch>\n" and its members, each a header of 60 characters (the name 16,
# the time 12, the owner 6, the group 6, the mode 8, the size 10, then "`\n") and the data,
# padded to an even length.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${package}" package_size)
    file(READ "${package}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    set(header_at 8)
    while(header_at LESS package_size)
        file(READ "${package}" header OFFSET ${header_at} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        string(SUBSTRING "${header}" 58 2 header_end)
        if(NOT member_size MATCHES "^[0-9]+$" OR NOT header_end STREQUAL "`\n")
            message(FATAL_ERROR "${package}: no member header at byte ${header_at}")
        endif()
        math(EXPR mode_at "${header_at} + 40")
        execute_process(COMMAND printf "%-8s" 100644
                        COMMAND dd "of=${package}" bs=1 seek=${mode_at} conv=notrunc status=none
                        COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR header_at "${header_at} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
