# Run by CTest beside the cases of a test program registered with CASES:
# runs what no case names, so that a test function or a row added after the
# cases were listed still runs:
# - every test function no case names, whole;
# - every row of a function whose cases name rows ("function:row") that no
#   case names.
# Passes when every function and row has its case.
#   cmake -DPROGRAM=<program> -DCASES_FILE=<the cases, one a line> -P vq_run_uncased.cmake
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)
file(STRINGS "${CASES_FILE}" cases)
set(whole)     # functions a case runs whole
set(byRow)     # functions the cases run row by row
foreach(c IN LISTS cases)
  if(c MATCHES "^([^:]+):")
    list(APPEND byRow ${CMAKE_MATCH_1})
  else()
    list(APPEND whole ${c})
  endif()
endforeach()

execute_process(COMMAND "${PROGRAM}" -functions
  OUTPUT_VARIABLE listed RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions ended with ${rc}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listed}")
set(others)
set(rowsToCheck)
foreach(f ${functions})
  string(REPLACE "()" "" f "${f}")
  if(f IN_LIST whole)
    continue()
  elseif(f IN_LIST byRow)
    list(APPEND rowsToCheck ${f})
  else()
    list(APPEND others ${f})
  endif()
endforeach()

if(rowsToCheck)
  execute_process(COMMAND "${PROGRAM}" -datatags
    OUTPUT_VARIABLE tagged RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -datatags ended with ${rc}")
  endif()
  # One line per row: "<test class> <function> <row>".
  string(REPLACE "\n" ";" lines "${tagged}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[^ ]+ ([A-Za-z_][A-Za-z0-9_]*) (.+)$")
      continue()
    endif()
    set(f ${CMAKE_MATCH_1})
    set(row "${CMAKE_MATCH_2}")
    if(f IN_LIST rowsToCheck AND NOT "${f}:${row}" IN_LIST cases)
      list(APPEND others "${f}:${row}")
    endif()
  endforeach()
endif()

if(NOT others)
  message(STATUS "every test function and row has a case of its own")
  return()
endif()
message(STATUS "run here, no case names them: ${others}")
# QtTest takes one function (or function:row) per argument.
execute_process(COMMAND "${PROGRAM}" ${others} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}")
endif()
