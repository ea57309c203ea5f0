# How the game is cut into layers: each layer is one static library with an include root of
# its own, in which only its own folder appears (as a link). A file sees the headers of
# its own layer and of the layers it links, and no others, so an include that reaches up
# or across the layers fails to compile.

# Gives `target` an include root in which `folder` appears as `name`/.
function(kova_include_root target folder name)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# kova_layer(NAME [FOLDER folder] [SOURCES files...] [DEPENDS layers...] [PRIVATE_DEPENDS libs...])
# The library kova_NAME from the .cpp files of src/FOLDER (FOLDER defaults to NAME), or
# from the given SOURCES, linking the layers below it that it may use; a layer of headers
# only when there are none.
function(kova_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "FOLDER" "SOURCES;DEPENDS;PRIVATE_DEPENDS")
  if(NOT LAYER_FOLDER)
    set(LAYER_FOLDER ${name})
  endif()
  set(folder ${PROJECT_SOURCE_DIR}/src/${LAYER_FOLDER})
  if(LAYER_SOURCES)
    list(TRANSFORM LAYER_SOURCES PREPEND ${folder}/)
  else()
    file(GLOB LAYER_SOURCES CONFIGURE_DEPENDS ${folder}/*.cpp)
  endif()
  if(NOT LAYER_SOURCES)
    add_library(kova_${name} INTERFACE)
    kova_include_root(kova_${name} ${folder} ${LAYER_FOLDER})
    target_link_libraries(kova_${name} INTERFACE ${LAYER_DEPENDS})
    return()
  endif()
  add_library(kova_${name} STATIC ${LAYER_SOURCES})
  kova_include_root(kova_${name} ${folder} ${LAYER_FOLDER})
  target_link_libraries(kova_${name} PUBLIC ${LAYER_DEPENDS} PRIVATE ${LAYER_PRIVATE_DEPENDS})
endfunction()

# Lets generated sources off the strict warnings that the project's own code keeps to
# (KOVA_STRICT_WARNINGS); call it in the folder whose target compiles them.
function(kova_generated_sources)
  set(off -Wno-shadow -Wno-conversion -Wno-pedantic -Wno-old-style-cast)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${off}")
endfunction()
