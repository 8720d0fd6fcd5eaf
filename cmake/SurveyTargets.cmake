# Shared settings for every target of the project.

# survey_target_defaults(<target>)
#   C++20, the warning set and, when asked for, warnings as errors.
function(survey_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SURVEY_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# survey_read_layers(<table>)
#   Reads the layer table (cmake/layers.txt: "library|program <folder>: <folders it may include>")
#   into SURVEY_LAYERS, SURVEY_LIBRARY_FOLDERS (the libraries, lowest first) and one
#   SURVEY_LAYER_<folder> list per line, all in the caller's scope.
macro(survey_read_layers table)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
  set(SURVEY_LAYERS)
  set(SURVEY_LIBRARY_FOLDERS)
  file(STRINGS "${table}" _survey_layer_lines)
  foreach(_line IN LISTS _survey_layer_lines)
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    if(NOT _line MATCHES "^(library|program)[ \t]+([A-Za-z0-9_-]+)[ \t]*:(.*)$")
      message(FATAL_ERROR "${table}: cannot read the line '${_line}'")
    endif()
    set(_kind "${CMAKE_MATCH_1}")
    set(_folder "${CMAKE_MATCH_2}")
    separate_arguments(_allowed UNIX_COMMAND "${CMAKE_MATCH_3}")
    list(APPEND SURVEY_LAYERS ${_folder})
    if(_kind STREQUAL "library")
      list(APPEND SURVEY_LIBRARY_FOLDERS ${_folder})
    endif()
    set(SURVEY_LAYER_${_folder} ${_allowed})
  endforeach()
endmacro()

# survey_layer_of_current_dir(<out-var>)
#   The table's folder the current CMakeLists.txt belongs to (the first part of its path).
function(survey_layer_of_current_dir out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" layer "${rel}")
  if(NOT layer IN_LIST SURVEY_LAYERS)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: the folder '${layer}' has no line in cmake/layers.txt")
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# survey_layer_include_dir(<layer> <out-var>)
#   The include folder of one layer: a folder of the build tree holding links to the layer's
#   own source folder and to the folders it may include, and nothing else, so that
#   #include "terrain/TMeshBuilder.h" compiles only where the table allows it.
function(survey_layer_include_dir layer out)
  set(dir "${CMAKE_BINARY_DIR}/layers/${layer}")
  # Folders named in the table that do not exist (yet) get no link.
  set(wanted)
  foreach(folder IN ITEMS ${layer} ${SURVEY_LAYER_${layer}})
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}")
      list(APPEND wanted ${folder})
    endif()
  endforeach()
  file(MAKE_DIRECTORY "${dir}")
  # Links left over from an earlier table go; file(REMOVE) removes a link, never its target.
  file(GLOB present RELATIVE "${dir}" LIST_DIRECTORIES true "${dir}/*")
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST wanted)
      file(REMOVE "${dir}/${entry}")
    endif()
  endforeach()
  foreach(folder IN LISTS wanted)
    if(NOT IS_SYMLINK "${dir}/${folder}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${dir}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# The warnings the libraries of the core meet besides -Wall -Wextra (the programs, Qt's side
# included, and the tests go without).
set(SURVEY_STRICT_WARNINGS -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
    -Woverloaded-virtual)

# survey_use_layer(<target> <PUBLIC|PRIVATE>)
#   Gives the target the include folder of the layer of the current folder and, for a library
#   of the core, the strict warnings; refuses links to project libraries the table does not allow.
function(survey_use_layer target scope)
  survey_layer_of_current_dir(layer)
  survey_layer_include_dir(${layer} dir)
  target_include_directories(${target} ${scope} "${dir}")
  set_target_properties(${target} PROPERTIES SURVEY_LAYER ${layer})
  if(layer IN_LIST SURVEY_LIBRARY_FOLDERS)
    target_compile_options(${target} PRIVATE ${SURVEY_STRICT_WARNINGS})
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(dependency IN LISTS links)
    if(TARGET ${dependency})
      get_target_property(used ${dependency} SURVEY_LAYER)
      if(used AND NOT used STREQUAL layer AND NOT used IN_LIST SURVEY_LAYER_${layer})
        message(FATAL_ERROR "${target} (${layer}) links ${dependency} (${used}), which cmake/layers.txt "
                            "does not allow ${layer} to use")
      endif()
    endif()
  endforeach()
endfunction()

# survey_library(<name> <alias> SOURCES ... [DEPENDS ...])
#   One library of the core. It sees its own folder and the folders the layer table allows it,
#   each under its name (#include "geometry/TPoint.h"), and hands the same on to its users.
function(survey_library name alias)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(Survey::${alias} ALIAS ${name})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  survey_use_layer(${name} PUBLIC)
  survey_target_defaults(${name})
endfunction()

# survey_test(<name> SOURCES ... DEPENDS ... [LABELS ...])
#   One GoogleTest executable registered with CTest. Tests find the committed fixtures
#   through VARNOLT_TEST_DATA and write only below VARNOLT_TEST_SCRATCH.
function(survey_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  # Tests reach their helpers as "tests/..."; scripts/check-layers.py checks what they include.
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  survey_target_defaults(${name})
  set(scratch "${CMAKE_BINARY_DIR}/test-scratch/${name}")
  file(MAKE_DIRECTORY "${scratch}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "VARNOLT_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/fixtures;VARNOLT_TEST_SCRATCH=${scratch}")
endfunction()

# survey_benchmark(<name> SOURCES ... DEPENDS ...)
function(survey_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  survey_target_defaults(${name})
endfunction()
