# Runs the smk program once and checks what it did. Used by the end-to-end
# tests in ../CMakeLists.txt as: cmake -D... -P RunSmk.cmake
#
#   SMK             the program; EMULATOR runs it when cross-compiled (wine)
#   ARGS            its arguments, separated by "|" (file names hold spaces)
#   WORK_DIR        a folder of this test's own, emptied first
#   RUN_IN          the folder the program runs in; WORK_DIR unless given
#   EXPECT_EXIT     the exit status it must end with
#   EXPECT_STDOUT   a file that standard output must equal (backslashes read as "/")
#   STDOUT_EMPTY    standard output must be empty
#   STDERR_LINE     a regular expression that standard error, one line, must match
#   STDERR_EMPTY    standard error must be empty
#   MUST_NOT_EXIST  a file that must not exist afterwards
#
# The cross build's emulator hands on the program's standard output and standard
# error as one stream, so there the checks of the two streams apply to the
# stream they arrive in together.
cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${message}\n--- exit status: ${status}\n--- stdout:\n${out}\n--- stderr:\n${err}")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

if(NOT DEFINED RUN_IN)
  set(RUN_IN "${WORK_DIR}")
endif()
string(REPLACE "|" ";" arguments "${ARGS}")
if(EMULATOR AND NOT DEFINED ENV{WINEDEBUG})
  set(ENV{WINEDEBUG} "-all")
endif()
execute_process(
  COMMAND ${EMULATOR} "${SMK}" ${arguments}
  WORKING_DIRECTORY "${RUN_IN}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" err "${err}")
if(EMULATOR)
  string(REPLACE "\r\n" "\n" out "${out}${err}")
  set(err "${out}")
  set(STDOUT_EMPTY OFF)
  set(STDERR_EMPTY OFF)
endif()

if(NOT status STREQUAL "${EXPECT_EXIT}")
  fail("expected exit status ${EXPECT_EXIT}")
endif()

if(DEFINED EXPECT_STDOUT)
  file(READ "${EXPECT_STDOUT}" expected)
  string(REPLACE "\\" "/" shown "${out}")
  if(NOT shown STREQUAL expected)
    fail("standard output differs from ${EXPECT_STDOUT}:\n${expected}")
  endif()
endif()
if(STDOUT_EMPTY AND NOT out STREQUAL "")
  fail("expected no standard output")
endif()

if(DEFINED STDERR_LINE)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  if(NOT lines EQUAL 1 OR NOT err MATCHES "${STDERR_LINE}")
    fail("expected one line on standard error matching: ${STDERR_LINE}")
  endif()
endif()
if(STDERR_EMPTY AND NOT err STREQUAL "")
  fail("expected nothing on standard error")
endif()

if(DEFINED MUST_NOT_EXIST AND EXISTS "${MUST_NOT_EXIST}")
  fail("${MUST_NOT_EXIST} exists")
endif()
