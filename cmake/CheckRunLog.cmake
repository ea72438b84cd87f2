# A whole run in which the test names are checked still leaves the output of its tests in its log.
# A small run of its own, in a scratch folder under SCRATCH_ROOT: a test that prints a line, then
# the names check (CheckTestNames.cmake) over that same folder; afterwards the run's
# Testing/Temporary/LastTest.log must hold the printed line.
#   cmake -DCTEST=... -DCHECK_NAMES=.../CheckTestNames.cmake -DSCRATCH_ROOT=... -P CheckRunLog.cmake
string(RANDOM LENGTH 12 tag)
set(scratch "${SCRATCH_ROOT}/run-log-${tag}")
set(line "the output of a test that the log keeps ${tag}")
file(MAKE_DIRECTORY "${scratch}")
file(WRITE "${scratch}/CTestTestfile.cmake"
  "add_test(prints \"${CMAKE_COMMAND}\" -E echo \"${line}\")\n"
  "add_test(names \"${CMAKE_COMMAND}\" \"-DCTEST=${CTEST}\" \"-DBUILD_DIR=${scratch}\" "
  "\"-DSCRATCH_ROOT=${scratch}\" -P \"${CHECK_NAMES}\")\n"
  "set_tests_properties(names PROPERTIES DEPENDS prints)\n")
execute_process(COMMAND ${CTEST} WORKING_DIRECTORY "${scratch}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(log "${scratch}/Testing/Temporary/LastTest.log")
set(kept "")
if(EXISTS "${log}")
  file(READ "${log}" kept)
endif()
file(REMOVE_RECURSE "${scratch}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The run failed (${status}).\n${out}${err}")
endif()
string(FIND "${kept}" "${line}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "The log of the run lost the output of its tests; it holds:\n${kept}")
endif()
