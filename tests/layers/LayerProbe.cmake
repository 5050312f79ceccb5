# Compiles a file that includes HEADER with the include folders INCLUDES ("|" between them) and checks
# the outcome: REACHABLE must compile; UNREACHABLE must fail because the header is not found at all.
string(REPLACE "|" ";" folders "${INCLUDES}")
set(flags)
foreach(folder ${folders})
  list(APPEND flags "-I${folder}")
endforeach()
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/probe.cpp" "#include \"${HEADER}\"\n")
execute_process(
  COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${flags} "${WORK}/probe.cpp"
  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECT STREQUAL "REACHABLE")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} does not compile with the library's own include folders:\n${errors}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "${HEADER} is reachable, but belongs to a layer the library must not see")
else()
  # GCC and Clang name the include that was not found; a header found but failing on its own includes
  # would be reachable all the same.
  string(FIND "${errors}" "${HEADER}: No such file or directory" gccMissing)
  string(FIND "${errors}" "'${HEADER}' file not found" clangMissing)
  if(gccMissing EQUAL -1 AND clangMissing EQUAL -1)
    message(FATAL_ERROR "${HEADER} fails for another reason than being out of reach:\n${errors}")
  endif()
endif()
