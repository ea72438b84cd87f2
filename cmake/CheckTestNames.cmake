# Lists the tests of the build folder BUILD_DIR as `ctest -N` does and fails on a name that
# carries a printed parameter (its bytes or addresses change from run to run).
# ctest writes the log of whatever it does, a listing too, over Testing/Temporary/LastTest.log
# of the folder it runs in: in the build folder, during a whole run, the listing would replace
# the log of that run, the output of every test, with its own three lines. So it runs in a
# scratch folder of its own under SCRATCH_ROOT that takes in the build folder's tests.
#   cmake -DCTEST=... -DBUILD_DIR=... -DSCRATCH_ROOT=... -P CheckTestNames.cmake
string(RANDOM LENGTH 12 tag)
set(scratch "${SCRATCH_ROOT}/test-names-${tag}")
file(MAKE_DIRECTORY "${scratch}")
file(WRITE "${scratch}/CTestTestfile.cmake" "subdirs(\"${BUILD_DIR}\")\n")
execute_process(COMMAND ${CTEST} -N WORKING_DIRECTORY "${scratch}"
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${scratch}")
if(NOT status EQUAL 0 OR NOT listing MATCHES "Total Tests: [1-9]")
  message(FATAL_ERROR "ctest -N did not list the tests of ${BUILD_DIR} (${status}).\n${listing}${errors}")
endif()
string(REGEX MATCHALL "[^\n]*(GetParam|-byte object)[^\n]*" printed "${listing}")
if(printed)
  list(JOIN printed "\n" printed)
  message(FATAL_ERROR "Test names that carry a printed parameter:\n${printed}")
endif()
