# What `cmake --install` puts where (CMAKE_INSTALL_PREFIX and DESTDIR apply): the game and
# kova-solve, their manual pages in section 6, and the documentation.
include(GNUInstallDirs)

install(TARGETS kova kova-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/kova.6 ${PROJECT_SOURCE_DIR}/man/kova-solve.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

file(GLOB KOVA_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
              ${KOVA_DOCS}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
