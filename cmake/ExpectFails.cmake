# Runs PROGRAM with ARGS (a ;-list) and passes only when it ends with a non-zero status and its
# output holds MESSAGE: a check that must refuse, refusing for the reason it names (a crash or
# a different failure does not count).
#   cmake -DPROGRAM=... -DARGS=... -DMESSAGE=... -P ExpectFails.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} succeeded; it should have failed.\n${out}${err}")
endif()
string(FIND "${out}${err}" "${MESSAGE}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} failed (${status}) without saying \"${MESSAGE}\".\n${out}${err}")
endif()
