# Checks the commands' times in a scenario's report: every command that ran
# started after the one before it, and after the one before it ended (except
# after `run`, whose time holds the commands run meanwhile); the command after
# `wait MS` started at least MS later, less the steps of the tick count the
# wait goes by. Times are compared in whole milliseconds, rounded down.
# cmake -DREPORT=... -P check-command-times.cmake
cmake_minimum_required(VERSION 3.25)

# Wine's tick count moves in steps of about 16 ms.
set(tick_step_ms 20)

file(READ "${REPORT}" report)
string(JSON count LENGTH "${report}" commands)
if(count LESS 2)
  message(FATAL_ERROR "expected the report ${REPORT} to list at least two commands, but it lists ${count}")
endif()

set(problems "")
set(previous_command "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON command GET "${report}" commands ${i} command)
  string(JSON status GET "${report}" commands ${i} status)
  string(JSON start GET "${report}" commands ${i} startMs)
  string(JSON length GET "${report}" commands ${i} ms)
  if(status STREQUAL "not run")
    string(APPEND problems "\n  ${command}: not run")
    continue()
  endif()
  string(REGEX REPLACE "\\..*" "" start "${start}")
  string(REGEX REPLACE "\\..*" "" length "${length}")
  if(start LESS 0 OR length LESS 0)
    string(APPEND problems "\n  ${command}: startMs ${start}, ms ${length}")
  endif()
  if(NOT previous_command STREQUAL "")
    set(earliest ${previous_start})
    if(NOT previous_command MATCHES "^run ")
      math(EXPR earliest "${previous_start} + ${previous_length}")
    endif()
    if(previous_command MATCHES "^wait ([0-9]+)$")
      math(EXPR after_wait "${previous_start} + ${CMAKE_MATCH_1} - ${tick_step_ms}")
      if(after_wait GREATER earliest)
        set(earliest ${after_wait})
      endif()
    endif()
    if(start LESS earliest)
      string(APPEND problems
        "\n  ${command}: started at ${start} ms, before ${earliest} ms (${previous_command} started at ${previous_start} ms and took ${previous_length} ms)")
    endif()
  endif()
  set(previous_command "${command}")
  set(previous_start ${start})
  set(previous_length ${length})
endforeach()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "the command times in ${REPORT} do not follow the order the commands ran in:${problems}")
endif()
message(STATUS "the ${count} commands of ${REPORT} started in order")
