# `cpack -G DEB` in the build directory: a Debian package of what Install.cmake installs,
# under /usr.
set(CPACK_PACKAGE_NAME kova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "el equipo de Kova")
set(CPACK_PACKAGE_CONTACT "${KOVA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding-cross puzzle for the terminal")
# The extended description, in lines that fit Debian's 80 columns with their leading blank.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Kova is a sliding-cross puzzle in a text-mode terminal. Twelve pieces lie"
  "in a cross-shaped hole; a horizontal and a vertical arm slide with the"
  "arrow keys and share their four centre pieces, so alternating slides mixes"
  "the pieces."
  ""
  "NUMEROS and COLORES are the ordering games, with numbered or coloured"
  "pieces. ESTUDIO is a workbench that steps through the moves and records"
  "move sequences to kova.txt. The interface is in Spanish or in English, in"
  "the colours and box characters of a PC text screen. The companion tool"
  "kova-solve finds provably shortest move sequences for any position.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOVA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries' packages with their versions come from dpkg-shlibdeps (dpkg-dev), which
# needs `file`; without them the package names the libraries the programs link.
find_program(KOVA_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(KOVA_FILE_PROGRAM file)
if(KOVA_DPKG_SHLIBDEPS AND KOVA_FILE_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libncursesw6, libtinfo6")
endif()

include(CPack)
