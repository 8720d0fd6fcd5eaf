# Compiles two probes with the terrain library's include folder: one including a floor below
# terrain must compile, one including the document above it must not find the header.
function(compile probe result_var output_var)
  execute_process(
    COMMAND "${COMPILER}" -std=c++20 -fsyntax-only "-I${INCLUDE_DIR}" "${PROBE_DIR}/${probe}"
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

compile(TerrainUsesGeometry.cpp result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "terrain's include folder does not compile an allowed include:\n${output}")
endif()

compile(TerrainUsesDocument.cpp result output)
if(result EQUAL 0)
  message(FATAL_ERROR "terrain's include folder lets terrain include the document")
endif()
if(NOT output MATCHES "document/TMainDocument\\.h: No such file or directory")
  message(FATAL_ERROR "the upward include failed for another reason than a missing header:\n${output}")
endif()
