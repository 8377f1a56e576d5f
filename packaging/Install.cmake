# SPDX-License-Identifier: MIT
# Installs the game as a desktop application (the program, its menu entry, its icons in the
# hicolor theme, its AppStream metainfo, its manual pages, its NEWS) and packages that for
# Debian with CPack, which adds the package's own copyright and changelog.
#
#   cmake --install <build> [--prefix <prefix>]      the program in <prefix>/bin, or in
#                                                      <prefix>/games with POMPPELI_GAMES_DIR
#   cpack --config <build>/CPackConfig.cmake -G DEB    the program in /usr/games
include(GNUInstallDirs)

# The desktop entry's name: also the name of the icon and of the metainfo, and the name that
# the program gives its windows (kDesktopEntry in windows/HurjaPomppeli.h).
set(POMPPELI_APP_ID fi.hurjapomppeli.HurjaPomppeli)
set(POMPPELI_ICON_SIZES 16 24 32 48 64 128 256)
# The day on which the version that project() names was released.
set(POMPPELI_RELEASE_DATE 2026-12-16)

# The project has no address of its own: the package, the metainfo and the manual pages name
# a home page or a screenshot only when the builder gives one.
set(POMPPELI_HOMEPAGE_URL ""
    CACHE STRING "The game's home page, for the package, the metainfo and the manual pages")
set(POMPPELI_SCREENSHOT_URL ""
    CACHE STRING "Where packaging/screenshots/main-window.png is served, for the metainfo")
set(POMPPELI_SCREENSHOT_EN_URL ""
    CACHE STRING "Where packaging/screenshots/main-window-en.png is served, for the metainfo")
# The English screenshot stands beside the default one, in its list.
if(POMPPELI_SCREENSHOT_EN_URL AND NOT POMPPELI_SCREENSHOT_URL)
    message(FATAL_ERROR "POMPPELI_SCREENSHOT_EN_URL needs POMPPELI_SCREENSHOT_URL")
endif()
set(POMPPELI_PACKAGE_CONTACT "HurjaPomppeli <hurjapomppeli@hurjapomppeli.fi>"
    CACHE STRING "Maintainer of the Debian package: name and e-mail address")

# Debian keeps games in /usr/games, on every user's PATH there; a distribution that packages
# the game with a plain "cmake --install" turns this on. Its Debian package from CPack always
# has it on.
option(POMPPELI_GAMES_DIR "Install the program in <prefix>/games (Debian's place for games), not in <prefix>/bin" OFF)

set(POMPPELI_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/hurjapomppeli)
# The folders that the installation makes have mode 755 whatever the builder's umask, so that
# the package's bytes do not depend on it; install() takes this when each rule is made.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(POMPPELI_GENERATED ${PROJECT_BINARY_DIR}/packaging)

# ---- Files made from the project's version and release date

# Configures a template as configure_file(... @ONLY) does. The lines between "#if NAME" and
# "#endif", each marker on a line of its own, are kept only when the variable NAME is not
# empty; the markers themselves are dropped.
function(pomppeli_configure template output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
    file(READ ${template} rest)
    set(text "")
    while("\n${rest}" MATCHES "\n#if ([A-Za-z_]+)\n")
        set(name ${CMAKE_MATCH_1})
        string(FIND "\n${rest}" "\n#if ${name}\n" begin)
        string(SUBSTRING "${rest}" 0 ${begin} before)
        string(LENGTH "#if ${name}\n" marker)
        math(EXPR inside "${begin} + ${marker}")
        string(SUBSTRING "${rest}" ${inside} -1 rest)
        string(FIND "\n${rest}" "\n#endif\n" end)
        if(end EQUAL -1)
            message(FATAL_ERROR "${template}: \"#if ${name}\" without \"#endif\"")
        endif()
        string(SUBSTRING "${rest}" 0 ${end} block)
        math(EXPR after "${end} + 7")
        string(SUBSTRING "${rest}" ${after} -1 rest)
        string(APPEND text "${before}")
        if(NOT "${${name}}" STREQUAL "")
            string(APPEND text "${block}")
        endif()
    endwhile()
    string(APPEND text "${rest}")
    file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()

pomppeli_configure(${CMAKE_CURRENT_LIST_DIR}/${POMPPELI_APP_ID}.metainfo.xml.in
                   ${POMPPELI_GENERATED}/${POMPPELI_APP_ID}.metainfo.xml)

# Debian wants manual pages compressed, without a time stamp in the header so
# that the package is the same at every build.
function(pomppeli_configure_compressed template output)
    pomppeli_configure(${template} ${output})
    execute_process(COMMAND gzip -9 -n -k -f ${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
pomppeli_configure_compressed(${CMAKE_CURRENT_LIST_DIR}/hurjapomppeli.6.in
                              ${POMPPELI_GENERATED}/hurjapomppeli.6)
pomppeli_configure_compressed(${CMAKE_CURRENT_LIST_DIR}/hurjapomppeli.fi.6.in
                              ${POMPPELI_GENERATED}/fi/hurjapomppeli.6)

# The CPack package's Debian changelog, made from NEWS whenever NEWS changes.
add_custom_command(OUTPUT ${POMPPELI_GENERATED}/changelog ${POMPPELI_GENERATED}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DNEWS=${PROJECT_SOURCE_DIR}/NEWS -DPACKAGE=hurjapomppeli
            -DMAINTAINER=${POMPPELI_PACKAGE_CONTACT} -DOUTPUT=${POMPPELI_GENERATED}/changelog
            -P ${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/NEWS ${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake
    COMMENT "Writing the Debian changelog from NEWS"
    VERBATIM)
add_custom_target(pomppeli_changelog ALL DEPENDS ${POMPPELI_GENERATED}/changelog.gz)

# ---- The program

# A prefix installation keeps bin/, which is on the PATH of ~/.local and /usr/local alike,
# unless POMPPELI_GAMES_DIR asks for games/. The package takes the component "games", the
# program in games/ whatever the option says (see CPACK_INSTALL_CMAKE_PROJECTS below).
function(pomppeli_install_program directory component)
    install(TARGETS hurjapomppeli RUNTIME DESTINATION ${directory} COMPONENT ${component} ${ARGN})
    # A stripped installation also drops the compiler's notes, which nothing reads at run time.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${directory}/hurjapomppeli\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT ${component} ${ARGN})
endfunction()
if(POMPPELI_GAMES_DIR)
    pomppeli_install_program(games program)
else()
    pomppeli_install_program(${CMAKE_INSTALL_BINDIR} program)
endif()
pomppeli_install_program(games games EXCLUDE_FROM_ALL)

# ---- Everything else

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${POMPPELI_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT data)
install(FILES ${POMPPELI_GENERATED}/${POMPPELI_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT data)
install(FILES ${POMPPELI_GENERATED}/hurjapomppeli.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT data)
install(FILES ${POMPPELI_GENERATED}/fi/hurjapomppeli.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/fi/man6 COMPONENT data)
# What changed for the players, release by release.
install(FILES ${PROJECT_SOURCE_DIR}/NEWS DESTINATION ${POMPPELI_DOC_DIR} COMPONENT data)
# A distribution writes its own copyright and changelog; these are the CPack package's alone.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${POMPPELI_GENERATED}/changelog.gz
        DESTINATION ${POMPPELI_DOC_DIR} COMPONENT debian EXCLUDE_FROM_ALL)

foreach(size IN LISTS POMPPELI_ICON_SIZES)
    # The 32-pixel drawing is the one the windows use, hence its plain name.
    if(size EQUAL 32)
        set(drawing icon.png)
    else()
        set(drawing icon-${size}.png)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/windows/assets/${drawing}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${POMPPELI_APP_ID}.png COMPONENT data)
endforeach()
# Drawn by tools/assetgen as the PNG sizes are.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${POMPPELI_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT data)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${POMPPELI_APP_ID}-symbolic.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps COMPONENT data)

# ---- Debian package

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};data;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};games;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_PACKAGE_NAME hurjapomppeli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${POMPPELI_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: empty a board of numbered tiles")
set(CPACK_PACKAGE_DESCRIPTION
    "Hehkuvainen HurjaPomppeli -peli is a single-player puzzle on a board of
12 x 12 numbered tiles. Clicking a tile lowers each of its four neighbours
by one; the board is to be emptied. It offers a series of ever larger boards
with a top-ten list and single games with an optional countdown. The game is
in Finnish.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${POMPPELI_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps debugging information; the package does not need it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game loads Qt's own Finnish texts (the buttons of its message boxes), which no library
# that it links names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# The layout is measured for fonts of the widths of Arial and Times New Roman, which these
# metric-compatible faces stand in for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)

# The same bytes at every build: the archives' times are SOURCE_DATE_EPOCH, taken when cpack
# runs (see packaging/SourceDateEpoch.cmake), and the packaged files and folders, and the
# package's own members (packaging/DebMemberModes.cmake), have fixed modes whatever the
# builder's umask (CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS above).
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProject.cmake.in
               ${POMPPELI_GENERATED}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${POMPPELI_GENERATED}/CPackProject.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StagingModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebMemberModes.cmake)

# Release tarballs come from "git archive" (scripts/release.sh); a source package from CPack
# holds the same files, neither build trees nor the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME hurjapomppeli-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/?$" "/\\.git/" "/build[^/]*/" "\\.user$" "Pomppeli\\.scr$")

include(CPack)
