# Fails when a source file includes a header of a folder above its own, or when a file of the
# plain library (outside the ui/ folders) includes a header of a ui/ folder.
# The folders, lowest first; a folder may include its own headers and those of folders before it.
# A subsystem's ui/ folder (src/<folder>/ui/) belongs to its folder's layer.
#   cmake -DSRC_DIR=<src> -P CheckLayers.cmake
set(LAYERS platform model graph analysis device report tavo live app)

if(NOT SRC_DIR)
  message(FATAL_ERROR "SRC_DIR is not set")
endif()
get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)

file(GLOB_RECURSE files RELATIVE ${SRC_DIR} ${SRC_DIR}/*.h ${SRC_DIR}/*.cpp)
set(violations "")
set(plain_violations "")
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
    string(STRIP "${line}" line)
    if(rank GREATER own OR (rank EQUAL -1 AND NOT target STREQUAL folder))
      list(APPEND violations "${f}: ${line}")
    endif()
    if(NOT f MATCHES "^[^/]+/ui/" AND line MATCHES "\"[^/\"]+/ui/")
      list(APPEND plain_violations "${f}: ${line}")
    endif()
  endforeach()
endforeach()

set(text "")
if(violations)
  list(JOIN violations "\n  " found)
  string(APPEND text "Includes that run against the layers (${LAYERS}):\n  ${found}\n")
endif()
if(plain_violations)
  list(JOIN plain_violations "\n  " found)
  string(APPEND text "Files of the plain library (outside the ui/ folders) that include a window "
                     "header (a ui/ folder's):\n  ${found}\n")
endif()
if(text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "Layers respected in ${SRC_DIR}")
