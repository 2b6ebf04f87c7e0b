# Run by CTest beside the cases of a test program registered with CASES:
# runs the program's test functions that no case names (NAMED, the named
# functions separated by commas), so that a function added after the cases
# were listed still runs.  Passes when every function has its case.
#   cmake -DPROGRAM=<program> -DNAMED=<f1,f2,...> -P vq_run_uncased.cmake
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)
execute_process(COMMAND "${PROGRAM}" -functions
  OUTPUT_VARIABLE listed RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions ended with ${rc}")
endif()
string(REPLACE "," ";" named "${NAMED}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listed}")
set(others)
foreach(f ${functions})
  string(REPLACE "()" "" f "${f}")
  if(NOT f IN_LIST named)
    list(APPEND others ${f})
  endif()
endforeach()
if(NOT others)
  message(STATUS "every test function has a case of its own")
  return()
endif()
message(STATUS "test functions no case names: ${others}")
execute_process(COMMAND "${PROGRAM}" ${others} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${others} ended with ${rc}")
endif()
