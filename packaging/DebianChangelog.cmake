# SPDX-License-Identifier: MIT
# Writes the CPack package's Debian changelog from NEWS, where what changed for the players is
# written once: an entry for each release that NEWS names ("HurjaPomppeli VERSION (YYYY-MM-DD)"),
# newest first as in NEWS, with its points as NEWS words them (each line indented by two
# spaces, as both formats want), signed by the package's maintainer at noon UTC of the
# release's day. Then compressed as Debian wants it, without a time stamp in gzip's header.
#
#   cmake -DNEWS=<NEWS> -DPACKAGE=<name> -DMAINTAINER="<Name <address>>" -DOUTPUT=<changelog>
#         -P DebianChangelog.cmake                        (writes <changelog> and <changelog>.gz)
cmake_minimum_required(VERSION 3.22)
foreach(variable NEWS PACKAGE MAINTAINER OUTPUT)
    if("${${variable}}" STREQUAL "")
        message(FATAL_ERROR "DebianChangelog.cmake needs -D${variable}=...")
    endif()
endforeach()

# Noon UTC of a day YYYY-MM-DD, as a Debian changelog dates its entries (RFC 2822).
function(rfc2822_noon day result)
    execute_process(COMMAND date -u -R -d "${day} 12:00 UTC"
                    OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${result} "${stamp}" PARENT_SCOPE)
endfunction()

set(changelog "")
set(version "")
set(points "")
set(line_number 0)
# Ends the entry being read, if any: its points without the blank lines around them.
macro(end_entry)
    if(NOT version STREQUAL "")
        string(REGEX REPLACE "^\n+" "" points "${points}")
        string(REGEX REPLACE "\n+$" "" points "${points}")
        if(points STREQUAL "")
            message(FATAL_ERROR "${NEWS}: the release ${version} says nothing")
        endif()
        if(NOT changelog STREQUAL "")
            string(APPEND changelog "\n")
        endif()
        string(APPEND changelog "${PACKAGE} (${version}) unstable; urgency=medium\n\n"
                                "${points}\n\n -- ${MAINTAINER}  ${date}\n")
    endif()
    set(points "")
endmacro()

# Line by line, without CMake's lists, which would take a semicolon or a bracket of the text
# for their own.
file(READ "${NEWS}" rest)
while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
        set(line "${rest}")
        set(rest "")
    else()
        string(SUBSTRING "${rest}" 0 ${end} line)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${rest}" ${end} -1 rest)
    endif()
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^HurjaPomppeli ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
        set(next_version ${CMAKE_MATCH_1})
        set(day ${CMAKE_MATCH_2})
        end_entry()
        set(version ${next_version})
        rfc2822_noon(${day} date)
    elseif(version STREQUAL "") # NEWS's own heading, before the first release
    elseif(line STREQUAL "" OR line MATCHES "^  [^ ]" OR line MATCHES "^    ")
        string(APPEND points "${line}\n")
    else()
        message(FATAL_ERROR "${NEWS}:${line_number}: a release's points are indented by two "
                            "spaces, their further lines by four: \"${line}\"")
    endif()
endwhile()
end_entry()
if(changelog STREQUAL "")
    message(FATAL_ERROR "${NEWS} names no release (\"HurjaPomppeli VERSION (YYYY-MM-DD)\")")
endif()

file(WRITE "${OUTPUT}" "${changelog}")
execute_process(COMMAND gzip -9 -n -k -f "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
