# SPDX-License-Identifier: MIT
# The same sources give the same bytes, wherever and whenever they are built.
#
# No path of the build in the program: its debugging information, and with it the build ID
# that is made from it, names the sources relative to the source and build folders. A
# builder's own prefix maps (dpkg-buildflags gives one) stay in the flags beside these.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
