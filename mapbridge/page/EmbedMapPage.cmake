# Puts the map page together from its parts and writes it as a byte array into a C++ source.
#   cmake -DPAGE_DIR=<mapbridge/page> -DLEAFLET_DIR=<folder of leaflet.js> -DOUTPUT=<file.cpp>
#         -P EmbedMapPage.cmake
include("${PAGE_DIR}/PageFiles.cmake")

function(read_parts out)
  set(text "")
  foreach(part IN LISTS ARGN)
    file(READ "${PAGE_DIR}/${part}" piece)
    string(APPEND text "${piece}\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${LEAFLET_DIR}/leaflet.css" leaflet_css)
file(READ "${LEAFLET_DIR}/leaflet.js" leaflet_js)
read_parts(layer_css ${MAP_PAGE_LAYER_CSS})
read_parts(layer_js ${MAP_PAGE_LAYER_JS})
read_parts(page_js ${MAP_PAGE_SCRIPT_JS})
file(READ "${PAGE_DIR}/${MAP_PAGE_FRAME}" page)

# Inline scripts end at the first "</script"; none of the parts may hold one.
foreach(part IN ITEMS leaflet_js layer_js page_js)
  string(FIND "${${part}}" "</script" hit)
  if(NOT hit EQUAL -1)
    message(FATAL_ERROR "map page: ${part} contains </script")
  endif()
endforeach()

string(REPLACE "/*@LIBRARY_CSS@*/" "${leaflet_css}\n${layer_css}" page "${page}")
string(REPLACE "/*@LIBRARY_JS@*/" "${leaflet_js}\n${layer_js}" page "${page}")
string(REPLACE "/*@PAGE_JS@*/" "${page_js}" page "${page}")

# Write the page through a file so that it is read back as bytes, then as hexadecimal pairs.
get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
set(joined "${out_dir}/map_page.html")
file(WRITE "${joined}" "${page}")
file(READ "${joined}" hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR byte_count "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")

file(WRITE "${OUTPUT}.tmp"
"// Generated from mapbridge/page by EmbedMapPage.cmake; do not edit.
#include \"mapbridge/MapPageResource.h\"

namespace varnolt {

namespace {
const unsigned char kMapPage[${byte_count}] = {
${bytes}
};
} // namespace

std::string_view MapPageHtml() { return {reinterpret_cast<const char*>(kMapPage), sizeof kMapPage}; }

} // namespace varnolt
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
