# Runs a libFuzzer target for CTest.
#   cmake -DFUZZER=<program> -DSEEDS=<seed corpus> -DWORK=<dir> [-DARGS=<list>] -P RunFuzzer.cmake
# The fuzzer's first corpus folder, WORK/corpus, receives new inputs; the seed
# corpus is only read. Findings are saved in WORK/findings/. The test fails
# only on a finding (or a fuzzer that cannot run): libFuzzer's exit status.
cmake_minimum_required(VERSION 3.25)

foreach(var FUZZER SEEDS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunFuzzer.cmake: ${var} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/findings)
execute_process(
  COMMAND ${FUZZER} ${ARGS} -artifact_prefix=${WORK}/findings/ ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} ended with status ${status}; findings, if any, are in ${WORK}/findings/")
endif()
