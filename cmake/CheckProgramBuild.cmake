# Fails when building TARGET from nothing would compile or link anything of the tests, the
# benchmarks or the tools: the run command builds the program alone, and a first start must not
# wait for the rest.
#   cmake -DNINJA=... -DBUILD_DIR=... -DSOURCE_DIR=... -DTARGET=tavo-ruroderu -P CheckProgramBuild.cmake
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands ${TARGET}
  RESULT_VARIABLE status OUTPUT_VARIABLE commands ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NINJA} -t commands ${TARGET} failed (${status}): ${err}")
endif()
# The check must see the program being built, or it checks nothing.
string(FIND "${commands}" "${SOURCE_DIR}/src/main.cpp" found)
if(found EQUAL -1)
  message(FATAL_ERROR "building ${TARGET} compiles no ${SOURCE_DIR}/src/main.cpp: nothing was checked")
endif()
string(REPLACE "\n" ";" lines "${commands}")
set(foreign)
foreach(line IN LISTS lines)
  foreach(part "${SOURCE_DIR}/tests/" "${SOURCE_DIR}/bench/" "${SOURCE_DIR}/tools/" "gtest"
               "libbenchmark")
    string(FIND "${line}" "${part}" at)
    if(NOT at EQUAL -1)
      string(SUBSTRING "${line}" 0 300 shown)
      list(APPEND foreign "${part}: ${shown}")
      break()
    endif()
  endforeach()
endforeach()
if(foreign)
  list(LENGTH foreign n)
  list(GET foreign 0 first)
  message(FATAL_ERROR "building ${TARGET} runs ${n} command(s) of the tests, benchmarks or tools, "
                      "such as\n  ${first}")
endif()
message(STATUS "building ${TARGET} compiles and links the program alone")
