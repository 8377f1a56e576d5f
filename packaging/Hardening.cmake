# SPDX-License-Identifier: MIT
# Debian's hardening flags, taken from dpkg-buildflags with every hardening feature on:
# fortified functions, the stack protector, format-string checks, and a read-only
# relocation table bound at start (relro, bind-now). The optimisation and debugging flags
# that dpkg-buildflags also gives are left to the build type.
option(POMPPELI_HARDENING "Build with Debian's hardening flags, as dpkg-buildflags gives them" ON)

function(pomppeli_dpkg_buildflags kind result)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${POMPPELI_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-g|^-O|-prefix-map=")
    set(${result} ${flags} PARENT_SCOPE)
endfunction()

if(POMPPELI_HARDENING)
    find_program(POMPPELI_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT POMPPELI_DPKG_BUILDFLAGS)
        message(FATAL_ERROR "POMPPELI_HARDENING needs dpkg-buildflags (package dpkg-dev); "
                            "or configure with -DPOMPPELI_HARDENING=OFF")
    endif()
    pomppeli_dpkg_buildflags(CPPFLAGS preprocessor_flags)
    pomppeli_dpkg_buildflags(CXXFLAGS compiler_flags)
    pomppeli_dpkg_buildflags(LDFLAGS linker_flags)
    foreach(flag IN LISTS preprocessor_flags)
        if(flag MATCHES "^-D_FORTIFY_SOURCE")
            # Fortified functions need an optimised build, and under AddressSanitizer they
            # would hide the calls that its own checks intercept.
            if(NOT POMPPELI_SANITIZE AND NOT POMPPELI_FUZZ)
                add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
            endif()
        else()
            add_compile_options(${flag})
        endif()
    endforeach()
    add_compile_options(${compiler_flags})
    add_link_options(${linker_flags})
endif()
