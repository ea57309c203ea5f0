# cmake -DPO=file.po -DOUTPUT=file.cpp -DNAME=symbol -P EmbedCatalogue.cmake
# Writes a C++ source that holds the text of a PO file as the std::string_view NAME, so that
# the program carries its catalogue and needs no locale or gettext at run time.
file(READ "${PO}" catalogue)

# The page's own texts (those found only in src/web/page/) are left out: the web build
# gives them to the page from the same catalogue (src/web/tools/make-page-text.mjs), and
# the programs never show them.
set(text "")
string(LENGTH "${catalogue}" length)
set(start 0)
while(start LESS length)
  string(SUBSTRING "${catalogue}" ${start} -1 rest)
  string(FIND "${rest}" "\n\n" end)
  if(end EQUAL -1)
    set(entry "${rest}")
    set(start ${length})
  else()
    math(EXPR size "${end} + 2")
    string(SUBSTRING "${rest}" 0 ${size} entry)
    math(EXPR start "${start} + ${size}")
  endif()
  string(REGEX MATCHALL "(^|\n)#:[^\n]*" references "${entry}")
  string(REGEX REPLACE "(^|\n)#:|src/web/page/[^ \n;]*|[ ;]" "" elsewhere "${references}")
  if(references STREQUAL "" OR NOT elsewhere STREQUAL "")
    string(APPEND text "${entry}")
  endif()
endwhile()
set(delimiter "kovapo")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${PO} holds the raw string delimiter )${delimiter}\"")
endif()
file(WRITE "${OUTPUT}.new"
     "// Generated from ${PO} by cmake/EmbedCatalogue.cmake; edit the PO file instead.\n"
     "#include <string_view>\n\n"
     "namespace kova {\n\n"
     "extern const std::string_view ${NAME};\n"
     "const std::string_view ${NAME} = R\"${delimiter}(${text})${delimiter}\";\n\n"
     "}  // namespace kova\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
