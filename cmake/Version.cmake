# The version set in project() as a header, kova_version.h, for every program that prints it.
# Link the INTERFACE target kova_version to see the header.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/generated/kova_version.h @ONLY)
add_library(kova_version INTERFACE)
target_include_directories(kova_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
