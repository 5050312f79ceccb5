cmake_minimum_required(VERSION 3.20)
# Fails when a library source ends the process, prompts, prints or throws an error of our own: a library
# reports a failure as a value, and only a program's entry file turns it into a message or an exit status.
# ROOT is the source folder; LIBRARIES the library folders below it (";" between them); KNOWN the files
# (relative to ROOT) still allowed to, each for a reason given where the list is made.
# Throwing the standard library's own exceptions (std::bad_alloc from an allocator, std::invalid_argument for
# a caller's programming fault) is allowed; "throw" of anything else is ours.
set(rules
  "ends the process|(^|[^A-Za-z0-9_])(std::)?(exit|_Exit|quick_exit|abort)[ ]*\\("
  "reads the console|std::cin([^A-Za-z0-9_]|$)|(^|[^A-Za-z0-9_])(getchar|scanf)[ ]*\\("
  "prints|std::(cout|cerr|clog)([^A-Za-z0-9_]|$)|(^|[^A-Za-z0-9_])(printf|puts|perror)[ ]*\\(|fprintf[ ]*\\([ ]*std(out|err)"
  "throws its own error|(^|[^A-Za-z0-9_])throw([ ]+([^s ]|s[^t]|st[^d])|[^ A-Za-z0-9_]|$)")
set(found "")
foreach(library ${LIBRARIES})
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${library}/*.cpp" "${ROOT}/${library}/*.c"
       "${ROOT}/${library}/*.h")
  foreach(source ${sources})
    if(source IN_LIST KNOWN)
      continue()
    endif()
    file(STRINGS "${ROOT}/${source}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      # What a comment says is no call.
      string(REGEX REPLACE "^[ ]*(//|/?\\*).*$" "" code "${line}")
      string(REGEX REPLACE "[ ]//[^\"]*$" "" code "${code}")
      foreach(rule ${rules})
        string(FIND "${rule}" "|" bar)
        string(SUBSTRING "${rule}" 0 ${bar} what)
        math(EXPR bar "${bar} + 1")
        string(SUBSTRING "${rule}" ${bar} -1 pattern)
        if(code MATCHES "${pattern}")
          string(APPEND found "${source}:${number}: ${what}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "A library must report failures as values, not end the process, prompt, print or throw:\n${found}")
endif()
