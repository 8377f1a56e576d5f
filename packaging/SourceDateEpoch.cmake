# SPDX-License-Identifier: MIT
# The time of a build, for what the build stamps with one (CPack's archives): the one that
# SOURCE_DATE_EPOCH gives, as reproducible builds define it; without it that of the source
# tree's last commit, or for a tree without its history (a release tarball) noon of the
# release day. Used when configuring and by cpack (packaging/CPackProject.cmake.in).
#
#   pomppeli_source_date_epoch(RESULT SOURCE_DIR RELEASE_DATE)
function(pomppeli_source_date_epoch result source_dir release_date)
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
        set(${result} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
        return()
    endif()
    find_program(POMPPELI_GIT git)
    if(POMPPELI_GIT AND EXISTS ${source_dir}/.git)
        # Trusted whoever owns it, as the build trusts its sources: otherwise git refuses a
        # checkout of another user's (unless that builder's own configuration allows it), and
        # that builder's package would take the release day's date instead of the commit's.
        get_filename_component(checkout ${source_dir} REALPATH)
        execute_process(COMMAND ${POMPPELI_GIT} -c safe.directory=${checkout} -C ${source_dir}
                                log -1 --format=%ct
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE status ERROR_QUIET)
        if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
            set(${result} ${epoch} PARENT_SCOPE)
            return()
        endif()
    endif()
    execute_process(COMMAND date -u -d "${release_date} 12:00 UTC" +%s
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(${result} ${epoch} PARENT_SCOPE)
endfunction()
