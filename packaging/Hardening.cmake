# SPDX-License-Identifier: MIT
# The compiler's hardening: fortified functions, the stack protector and stack clash
# protection, format-string checks, and a read-only relocation table bound at start (relro,
# bind-now), the flags that Debian's dpkg-buildflags gives with every hardening feature on.
#
# A distribution's build gives its own flags in the environment (CFLAGS, CXXFLAGS, CPPFLAGS,
# LDFLAGS; debhelper sets them from dpkg-buildflags): then they are taken as they are and
# nothing is added, so that no flag stands twice and none of the builder's is lost. Without
# them the build adds its own set, which needs no tool beyond the compiler.
if(DEFINED ENV{CXXFLAGS} OR DEFINED ENV{LDFLAGS})
    set(pomppeli_hardening_default OFF)
else()
    set(pomppeli_hardening_default ON)
endif()
# Decided at the first configure, when the environment is the builder's.
option(POMPPELI_HARDENING
       "Add the build's own hardening flags (ON unless CXXFLAGS or LDFLAGS are given)"
       ${pomppeli_hardening_default})

# CMake reads CXXFLAGS and LDFLAGS itself, but not the preprocessor's CPPFLAGS.
set(POMPPELI_CPPFLAGS "$ENV{CPPFLAGS}"
    CACHE STRING "Preprocessor flags, from CPPFLAGS in the first configure's environment")
separate_arguments(pomppeli_cppflags UNIX_COMMAND "${POMPPELI_CPPFLAGS}")
separate_arguments(pomppeli_cxxflags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
foreach(flag IN LISTS pomppeli_cppflags)
    # A builder that already folds them into CXXFLAGS (debhelper does) gives each only once.
    if(NOT flag IN_LIST pomppeli_cxxflags)
        add_compile_options(${flag})
    endif()
endforeach()

if(POMPPELI_HARDENING)
    include(CheckCXXCompilerFlag)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    # Fortified functions need an optimised build, and under AddressSanitizer they would hide
    # the calls that its own checks intercept.
    if(NOT POMPPELI_SANITIZE AND NOT POMPPELI_FUZZ)
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    endif()
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    check_cxx_compiler_flag(-fstack-clash-protection POMPPELI_HAS_STACK_CLASH_PROTECTION)
    if(POMPPELI_HAS_STACK_CLASH_PROTECTION)
        add_compile_options(-fstack-clash-protection)
    endif()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
