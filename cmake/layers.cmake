# The program's source folders, one per layer and subsystem (docs/architecture.md).
# This list is the only one: CMakeLists.txt includes this file for the
# libraries and tests/CMakeLists.txt for the test binaries, and the scripts
# (scripts/lint, scripts/update-pot) read it without a configured build:
#   cmake -P cmake/layers.cmake     prints the folders, one a line
set(OMBRIX_LAYERS app device media ui remote slides netconfig)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(dir ${OMBRIX_LAYERS})
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${dir})
  endforeach()
endif()
