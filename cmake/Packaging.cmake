# `cpack -G DEB` in the build directory: a Debian package of what Install.cmake installs,
# under /usr.
set(CPACK_PACKAGE_NAME kova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "el equipo de Kova")
set(CPACK_PACKAGE_CONTACT "el equipo de Kova <kova@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding-cross puzzle for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "\
Kova is a sliding-cross puzzle in a text-mode terminal: twelve pieces in a cross-shaped hole, \
whose horizontal and vertical arms slide with the arrow keys. NUMEROS and COLORES are the \
ordering games, ESTUDIO records move sequences to kova.txt. kova-solve finds provably \
shortest move sequences for any position.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "el equipo de Kova <kova@example.org>")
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
