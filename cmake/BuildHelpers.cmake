# Helpers shared by every folder's build file.
#
# Target names follow one rule. A library is prospectra_<folder>, <folder> being the name of its own folder
# (prospectra_maps, prospectra_tagen, prospectra_pictures); a folder with several libraries names each
# prospectra_<folder>_<part> (prospectra_hpiutil_core, prospectra_hpiutil_headers), and the project-wide helpers
# are prospectra_<role> (prospectra_warnings, prospectra_test_support). Programs and the shared archive library
# keep their file names (prospectra, prospectra-batch, visual-prospectra, hpitool, tagen, hpiutil). A test
# program of tests/<folder> is <folder>_<topic>_tests (<folder>_tests when one program tests the whole folder),
# a CTest test without a program of its own <folder>_<topic>, and a test's helper target
# <folder>_<topic>_<role>; a benchmark is bench_<topic>, a fuzzer <topic>_fuzzer.

# The compiler warnings of every target of the project, whatever the compiler.
add_library(prospectra_warnings INTERFACE)
target_compile_options(prospectra_warnings INTERFACE
  "$<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall;-Wextra>"
  $<$<CXX_COMPILER_ID:MSVC>:/W4>)

# prospectra_defaults(TARGET ...)
# The project's language standard, passed on to the users of a library, and its warnings.
function(prospectra_defaults)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_compile_features(${target} INTERFACE cxx_std_20)
    else()
      target_compile_features(${target} PUBLIC cxx_std_20)
      target_link_libraries(${target} PRIVATE prospectra_warnings)
    endif()
  endforeach()
endfunction()

find_package(GTest)
# A cross-build for Windows finds no GoogleTest of the host (nor should it): it compiles Debian's sources
# (package googletest) with the cross compiler; its targets have the names the installed package gives.
if(WIN32 AND NOT GTest_FOUND AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(GTest_FOUND TRUE)
endif()
include(GoogleTest)

# The home folder tests run in unless they make one of their own: a developer's, with the game installed in
# Wine and in Steam. A test that expects no game and forgets its own home finds this one and fails, on
# every machine alike, instead of only on a developer's that has the game.
set(PROSPECTRA_DEVELOPER_HOME ${CMAKE_BINARY_DIR}/tests/developer-home)
file(WRITE ${PROSPECTRA_DEVELOPER_HOME}/.wine/system.reg
  "WINE REGISTRY Version 2\n\n[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Total Annihilation] 1\n"
  "\"Dir\"=\"C:\\\\Cavedog\\\\TotalA\"\n")
file(WRITE ${PROSPECTRA_DEVELOPER_HOME}/.wine/dosdevices/c:/Cavedog/TotalA/TotalA1.hpi
  "not an archive: the developer's own game, which no test may find")
file(WRITE "${PROSPECTRA_DEVELOPER_HOME}/.local/share/Steam/steamapps/common/Total Annihilation/totala2.hpi"
  "not an archive: the developer's own game, which no test may find")

# prospectra_test(NAME SOURCES ... LIBS ... [QT])
# One GoogleTest (or QtTest with QT) executable, run by CTest as one test. Test programs live outside the
# program directory; they learn where the programs, the sources and the community data are from
# compile definitions.
function(prospectra_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  target_link_libraries(${name} PRIVATE prospectra_test_support)
  prospectra_defaults(${name})
  target_compile_definitions(${name} PRIVATE
    PROSPECTRA_BIN_DIR="${PROSPECTRA_BIN_DIR}"
    PROSPECTRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PROSPECTRA_REALDATA_DIR="${PROSPECTRA_REALDATA_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(WIN32 AND hpiutil IN_LIST T_LIBS)
    # Windows looks for a program's DLLs beside it, and the console program binds the archive library from
    # its own folder only: the test gets a copy, as an installed program has one beside it.
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:hpiutil> ${CMAKE_BINARY_DIR}/tests)
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(home ${PROSPECTRA_DEVELOPER_HOME})
  if(WIN32)
    # Under Wine the game's registry is the build's own prefix (made once by the wine_prefix fixture), never
    # the user's. Each test that needs a home of its own makes one (OwnHome).
    set(environment)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      set(environment "WINEPREFIX=set:${PROSPECTRA_WINE_PREFIX}" "WINEDEBUG=set:-all"
          "WINEDLLOVERRIDES=set:mscoree,mshtml=")
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix)
    endif()
  else()
    set(environment "HOME=set:${home}" "XDG_CONFIG_HOME=set:${home}/.config"
        "XDG_DATA_HOME=set:${home}/.local/share" "WINEPREFIX=unset:")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${environment}")
  if(T_QT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# prospectra_fuzzer(NAME SOURCE ... LIBS ... SEEDS dir [SECONDS n])
# A libFuzzer target, run by CTest for a bounded time from a copy of its seed corpus; any finding fails.
function(prospectra_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 60)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS} prospectra_test_support)
  prospectra_defaults(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  add_dependencies(fuzzers ${name})
  set(corpus ${CMAKE_BINARY_DIR}/corpus/${name})
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf '${corpus}' && mkdir -p '${corpus}' && cp -r '${F_SEEDS}'/. '${corpus}'/ && exec '$<TARGET_FILE:${name}>' -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 '${corpus}'")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
