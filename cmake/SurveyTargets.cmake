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

# survey_library(<name> <alias> SOURCES ... [DEPENDS ...])
#   One library of the core: its folder is the include root (#include "geometry/TPoint.h").
function(survey_library name alias)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(Survey::${alias} ALIAS ${name})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  survey_target_defaults(${name})
endfunction()

# survey_test(<name> SOURCES ... DEPENDS ... [LABELS ...])
#   One GoogleTest executable registered with CTest. Tests find the committed fixtures
#   through VARNOLT_TEST_DATA and write only below VARNOLT_TEST_SCRATCH.
function(survey_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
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
  survey_target_defaults(${name})
endfunction()
