# Runs PROGRAM (a test program) with ARGS (a ;-list) as a user without a runtime folder (XDG_RUNTIME_DIR not
# set) would, under the temporary folder SCRATCH: it must not fall back on a shared one (the
# toolkit warns that none is set and makes one in the temporary folder that nothing removes) and
# must leave nothing in the temporary folder.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_RUNTIME_DIR "TMPDIR=${SCRATCH}"
          QT_QPA_PLATFORM=offscreen ${PROGRAM} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB left LIST_DIRECTORIES true "${SCRATCH}/*")
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}:\n${output}")
endif()
if(output MATCHES "XDG_RUNTIME_DIR")
  message(FATAL_ERROR "${PROGRAM} had no runtime folder of its own:\n${output}")
endif()
if(left)
  message(FATAL_ERROR "${PROGRAM} left behind in the temporary folder: ${left}")
endif()
