# What `cmake --install` puts where (CMAKE_INSTALL_PREFIX and DESTDIR apply): the game and
# kova-solve in the games directory, their manual pages in section 6, the documentation, the
# desktop entry with its icons and the AppStream metainfo.
include(GNUInstallDirs)
# Debian's place for games, under the prefix like GNUInstallDirs' own directories.
set(KOVA_INSTALL_GAMESDIR games CACHE PATH "Where the programs go, under the prefix (games)")
find_program(KOVA_GZIP gzip REQUIRED)
# Who answers for the package: the changelog's signature and the Debian maintainer.
set(KOVA_MAINTAINER "el equipo de Kova <kova@example.org>")

install(TARGETS kova kova-solve RUNTIME DESTINATION ${KOVA_INSTALL_GAMESDIR})
# The window's PC font, where it looks for it: PREFIX/share/games/kova beside PREFIX/games.
if(TARGET kova_window)
  install(FILES ${KOVA_GLYPHS} DESTINATION ${CMAKE_INSTALL_DATADIR}/games/kova)
endif()

# The machine-readable copyright file, the licence text taken from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KOVA_LICENSE)
string(REGEX REPLACE "^MIT License\n\n(Copyright \\(c\\) [^\n]*\n\n)?" "" KOVA_LICENSE "${KOVA_LICENSE}")
string(REGEX REPLACE "\n+$" "" KOVA_LICENSE "${KOVA_LICENSE}")
string(REPLACE "\n\n" "\n.\n" KOVA_LICENSE "${KOVA_LICENSE}")
string(REPLACE "\n" "\n " KOVA_LICENSE " ${KOVA_LICENSE}")
# With the window, the package holds the PC font's glyphs too, under the font's own licence.
set(KOVA_FONT_COPYRIGHT "")
if(TARGET kova_window)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/window/font-copyright.in KOVA_FONT_COPYRIGHT)
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)

install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB KOVA_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${KOVA_DOCS}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop entry starts the window where it is built, the terminal where it is not.
set(KOVA_DESKTOP_ENTRY ${PROJECT_SOURCE_DIR}/packaging/org.example.kova.desktop)
if(TARGET kova_window)
  set(KOVA_DESKTOP_ENTRY ${PROJECT_SOURCE_DIR}/packaging/window/org.example.kova.desktop)
endif()
install(FILES ${KOVA_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.example.kova.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/kova.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/kova.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

# The manual pages, with the directories of the prefix installed under (known only at
# install time), and the changelog, compressed as Debian's policy asks.
install(CODE "
  set(KOVA_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(KOVA_STAGING_DIR \"${PROJECT_BINARY_DIR}/packaging/staged\")
  set(KOVA_GZIP \"${KOVA_GZIP}\")
  set(KOVA_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(KOVA_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  set(KOVA_GAMESDIR \"${KOVA_INSTALL_GAMESDIR}\")
  set(KOVA_MAINTAINER \"${KOVA_MAINTAINER}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallCompressed.cmake\")
")
