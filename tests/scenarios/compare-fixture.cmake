# Checks that a fixture file written by a scenario holds exactly the fixture
# of a JSON document: smk packs the JSON, and the two files must be equal
# byte for byte. cmake -DSMK=... [-DEMULATOR=...] -DJSON=... -DACTUAL=... -DWORK_DIR=... -P compare-fixture.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(EMULATOR AND NOT DEFINED ENV{WINEDEBUG})
  set(ENV{WINEDEBUG} "-all")
endif()
execute_process(COMMAND ${EMULATOR} "${SMK}" pack "${JSON}" expected.smk
  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "smk pack ${JSON} failed (${status}):\n${out}\n${err}")
endif()
if(NOT EXISTS "${ACTUAL}")
  message(FATAL_ERROR "the scenario wrote no file ${ACTUAL}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/expected.smk" "${ACTUAL}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  execute_process(COMMAND ${EMULATOR} "${SMK}" dump "${ACTUAL}" WORKING_DIRECTORY "${WORK_DIR}" OUTPUT_VARIABLE actual)
  message(FATAL_ERROR "${ACTUAL} is not the fixture of ${JSON}; it holds:\n${actual}")
endif()
