# Checks a fixture file against the JSON it was packed from, through the smk
# program: dump prints exactly the JSON, pack of the JSON gives exactly the
# file, and pack of the dump gives the file again.
#
#   SMK, EMULATOR  the program, and what runs it when cross-compiled (wine)
#   FIXTURE        the .smk file
#   JSON           its JSON source
#   WORK_DIR       a folder of this test's own, emptied first
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(EMULATOR AND NOT DEFINED ENV{WINEDEBUG})
  set(ENV{WINEDEBUG} "-all")
endif()

function(run_smk)
  execute_process(COMMAND ${EMULATOR} "${SMK}" ${ARGN}
    WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "smk ${ARGN} failed (${status}): ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_same_file actual expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${actual}" "${expected}" RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${actual} differs from ${expected}")
  endif()
endfunction()

run_smk(dump "${FIXTURE}")
file(WRITE "${WORK_DIR}/dumped.json" "${out}")
expect_same_file("${WORK_DIR}/dumped.json" "${JSON}")

run_smk(pack "${JSON}" "${WORK_DIR}/packed.smk")
expect_same_file("${WORK_DIR}/packed.smk" "${FIXTURE}")

run_smk(pack "${WORK_DIR}/dumped.json" "${WORK_DIR}/repacked.smk")
expect_same_file("${WORK_DIR}/repacked.smk" "${FIXTURE}")
