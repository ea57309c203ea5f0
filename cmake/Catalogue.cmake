# The translation catalogues of po/ are read in one place, src/language/tools/catalogue.py,
# on what gettext's msgattrib keeps of them (the translated texts, nothing fuzzy or
# obsolete); the programs' tables, the page's texts and the tests all come from it.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(KOVA_MSGATTRIB msgattrib)
if(NOT KOVA_MSGATTRIB)
  message(FATAL_ERROR "msgattrib not found (Debian's gettext): the build reads the catalogues of po/ with it")
endif()
set(KOVA_CATALOGUE_TOOL ${PROJECT_SOURCE_DIR}/src/language/tools/catalogue.py)
set(KOVA_CATALOGUE_COMMAND ${CMAKE_COMMAND} -E env MSGATTRIB=${KOVA_MSGATTRIB} ${Python3_EXECUTABLE} ${KOVA_CATALOGUE_TOOL})

# kova_catalogue(TARGET CATALOGUE FUNCTION): builds into TARGET the programs' texts of the
# PO file CATALOGUE, as the table that FUNCTION() returns (language/catalogue.h).
function(kova_catalogue target catalogue function)
  set(output ${CMAKE_BINARY_DIR}/generated/${function}.cpp)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
  add_custom_command(OUTPUT ${output}
    COMMAND ${KOVA_CATALOGUE_COMMAND} program ${catalogue} ${function} ${output}
    DEPENDS ${catalogue} ${KOVA_CATALOGUE_TOOL}
    COMMENT "Reading the catalogue ${catalogue}")
  target_sources(${target} PRIVATE ${output})
  kova_generated_sources(${output})
endfunction()
