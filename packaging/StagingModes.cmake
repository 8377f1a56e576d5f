# SPDX-License-Identifier: MIT
# Run by cpack when it has installed the files to package and before it packages them
# (CPACK_PRE_BUILD_SCRIPTS). The folders that the installation made for them were made with
# mkdir, which takes the builder's umask off their mode; this gives every folder of the
# staging tree the mode that the package asks for (CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS),
# so that the package's bytes do not depend on the umask. The files' modes are set by the
# installation itself.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS staged)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
        file(CHMOD "${path}" DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    endif()
endforeach()
