# Fails when a source file includes a header of a folder above its own.
# The folders, lowest first; a folder may include its own headers and those of folders before it.
#   cmake -DSRC_DIR=<src> -P CheckLayers.cmake
set(LAYERS platform model graph analysis device report tavo live app)

if(NOT SRC_DIR)
  message(FATAL_ERROR "SRC_DIR is not set")
endif()
get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)

file(GLOB_RECURSE files RELATIVE ${SRC_DIR} ${SRC_DIR}/*.h ${SRC_DIR}/*.cpp)
set(violations "")
foreach(f ${files})
  string(REGEX MATCH "^[^/]+" folder "${f}")
  list(FIND LAYERS "${folder}" own)
  if(own EQUAL -1)
    continue() # main.cpp and anything outside the layers
  endif()
  file(STRINGS ${SRC_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX MATCH "\"([^/\"]+)/" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL "")
      continue()
    endif()
    list(FIND LAYERS "${target}" rank)
    if(rank GREATER own OR (rank EQUAL -1 AND NOT target STREQUAL folder))
      string(STRIP "${line}" line)
      list(APPEND violations "${f}: ${line}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that run against the layers (${LAYERS}):\n  ${text}")
endif()
message(STATUS "Layers respected in ${SRC_DIR}")
