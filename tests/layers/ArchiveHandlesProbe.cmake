# Outside the archive library, its handles are owned by the classes of hpiutil/Archive.h: no source opens,
# closes, starts or packs one by hand, so none can be left open on a way out. The library's own tests,
# benchmarks and fuzzers exercise the C interface itself, and a stand-in library written in C defines the
# entry points rather than calling them: both are exempt.
# ROOT is the source tree.
set(pairCall "(^|[^A-Za-z0-9_\"])(HPIOpen|HPIClose|HPIOpenFile|HPICloseFile|HPICreate|HPIPackArchive)[ \t]*\\(")
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/*.cpp" "${ROOT}/*.h" "${ROOT}/*.hpp" "${ROOT}/*.c" "${ROOT}/*.cc")
set(offenders)
foreach(source ${sources})
  if(source MATCHES "^(build[^/]*|hpiutil|tests/hpiutil|bench/hpiutil|fuzz/hpiutil)/" OR source MATCHES "\\.c$")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" lines REGEX "${pairCall}")
  if(lines)
    list(APPEND offenders "${source}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "archive handles paired by hand (use prospectra::Archive, ArchivedFile, ArchiveBuild):\n${text}")
endif()
