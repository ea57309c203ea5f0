# What `cmake --install` puts where (CMAKE_INSTALL_PREFIX and DESTDIR apply): the game and
# kova-solve, their manual pages in section 6, and the documentation.
include(GNUInstallDirs)

install(TARGETS kova kova-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manual pages carry the project's version.
foreach(page kova.6 kova-solve.6)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()

file(GLOB KOVA_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
              ${KOVA_DOCS}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
