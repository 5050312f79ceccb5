# The probe of LibraryManners.cmake run on a source that breaks each rule once: it must fail and name
# every break, in its line.
cmake_minimum_required(VERSION 3.20)
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DROOT=${FIXTURE} -DLIBRARIES=lib -P ${PROBE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The probe passed a source that prints, prompts, exits and throws:\n${output}")
endif()
foreach(expected
    "lib/Speaking.cpp:9: reads the console"
    "lib/Speaking.cpp:14: prints"
    "lib/Speaking.cpp:16: ends the process"
    "lib/Speaking.cpp:17: throws its own error")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The probe did not report \"${expected}\":\n${output}")
  endif()
endforeach()
# Nothing else: the comment's words and the include are no calls.
string(REGEX MATCHALL "lib/Speaking.cpp:[0-9]+:" reported "${output}")
list(LENGTH reported count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "The probe reported ${count} breaks instead of 4:\n${output}")
endif()
