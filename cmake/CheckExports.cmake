# Checks that a DLL's exported names hold no C++ standard library type: each
# module links its own C++ runtime, so no std::string, container,
# std::function or std::optional may cross its boundary. In a mangled name
# such a type shows as "St<length><name>" (St6vector, St8optional,
# St8function) or "NSt..." (NSt7__cxx1112basic_string).
# CString, the framework's own string class, crosses by design; it mangles as
# "7CString" and its members live in the static core, not in an export table,
# so it needs no exemption here. A plain function's return type is not part of
# its mangled name: a std type returned by value escapes this check.
#   cmake -DOBJDUMP=<objdump> -DBINARY=<dll> -P CheckExports.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var OBJDUMP BINARY)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckExports.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${OBJDUMP}" -p "${BINARY}" OUTPUT_VARIABLE dump RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${BINARY} failed: ${error}")
endif()

# The export table's names: lines "\t[ 12] name" after its heading.
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${BINARY} has no export table")
endif()
string(SUBSTRING "${dump}" ${start} -1 table)
string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" entries "${table}")

set(count 0)
set(failures 0)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\n\t\\[ *[0-9]+\\] " "" name "${entry}")
  math(EXPR count "${count} + 1")
  if(name MATCHES "NSt|St[0-9]")
    message(SEND_ERROR "${BINARY} exports ${name}, which names a standard library type")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(count EQUAL 0)
  message(FATAL_ERROR "no exported names found in ${BINARY}")
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${count} exported names hold a standard library type")
endif()
message(STATUS "${count} exported names, none with a standard library type")
