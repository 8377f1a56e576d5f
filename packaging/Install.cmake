# Installs the game as a desktop application (the program, its menu entry, its icon in the
# hicolor theme, its AppStream metainfo) and packages that for Debian with CPack.
#
#   cmake --install <build> [--prefix <prefix>]
#   cpack --config <build>/CPackConfig.cmake -G DEB
include(GNUInstallDirs)

# The desktop entry's name: also the name of the icon and of the metainfo, and the name that
# the program gives its windows (kDesktopEntry in windows/HurjaPomppeli.h).
set(POMPPELI_APP_ID fi.hurjapomppeli.HurjaPomppeli)
set(POMPPELI_ICON_SIZES 16 24 32 48 64 128 256)

install(TARGETS hurjapomppeli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${POMPPELI_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${POMPPELI_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size IN LISTS POMPPELI_ICON_SIZES)
    # The 32-pixel drawing is the one the windows use, hence its plain name.
    if(size EQUAL 32)
        set(drawing icon.png)
    else()
        set(drawing icon-${size}.png)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/windows/assets/${drawing}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${POMPPELI_APP_ID}.png)
endforeach()

# ---- Debian package

set(POMPPELI_PACKAGE_CONTACT "HurjaPomppeli <hurjapomppeli@hurjapomppeli.fi>"
    CACHE STRING "Maintainer of the Debian package: name and e-mail address")

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hurjapomppeli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${POMPPELI_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: empty a board of numbered tiles")
set(CPACK_PACKAGE_DESCRIPTION
    "Hehkuvainen HurjaPomppeli -peli is a single-player puzzle on a board of 12 x 12 numbered
tiles. Clicking a tile lowers each of its four neighbours by one; the board is to be
emptied. It offers a series of ever larger boards with a top-ten list and single games
with an optional countdown. The game is in Finnish.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://hurjapomppeli.fi/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps debugging information; the package does not need it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layout is measured for fonts of the widths of Arial and Times New Roman, which these
# metric-compatible faces stand in for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)

# A source package holds neither build trees nor the repository.
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "\\.user$" "Pomppeli\\.scr$")

include(CPack)
