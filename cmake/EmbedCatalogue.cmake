# cmake -DPO=file.po -DOUTPUT=file.cpp -DNAME=symbol -P EmbedCatalogue.cmake
# Writes a C++ source that holds the text of a PO file as the std::string_view NAME, so that
# the program carries its catalogue and needs no locale or gettext at run time.
file(READ "${PO}" text)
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
