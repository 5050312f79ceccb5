# The Windows zip: `cmake --build BUILD --target windows-zip` writes BUILD/prospectra-<version>-windows-x64.zip,
# one folder of that name holding the programs, the archive library (with its import library, its .def
# and its C header for programs of others that load it), the run-time files the programs read from their
# own folder, the README, the copyright and licence terms, and the manual pages as plain text. Everything
# sits in one folder because every program finds its library and its help text beside itself.
find_program(PROSPECTRA_GROFF groff)
if(NOT PROSPECTRA_GROFF OR NOT TARGET prospectra-batch)
  message(STATUS "groff or prospectra-batch missing: no windows-zip target (scripts/deps windows installs groff-base)")
  return()
endif()

set(zip_name prospectra-${PROJECT_VERSION}-windows-x64)
set(zip_folder ${CMAKE_BINARY_DIR}/zip/${zip_name})
set(zip_file ${CMAKE_BINARY_DIR}/${zip_name}.zip)

# The manual pages as UTF-8 text (the pages use signs such as the square root that ASCII lacks), without
# the terminal's bold and underlining, which editors would show as stray characters.
set(zip_pages)
foreach(page prospectra prospectra-batch hpitool)
  set(text ${CMAKE_BINARY_DIR}/zip/man/${page}.txt)
  add_custom_command(OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/zip/man
    COMMAND ${PROSPECTRA_GROFF} -man -Tutf8 -P-cbou ${CMAKE_SOURCE_DIR}/man/${page}.1 > ${text}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.1
    VERBATIM)
  list(APPEND zip_pages ${text})
endforeach()

set(zip_programs prospectra prospectra-batch hpitool hpiutil)
set(zip_files
  $<TARGET_FILE:prospectra> $<TARGET_FILE:prospectra-batch> $<TARGET_FILE:hpitool>
  $<TARGET_FILE:hpiutil> $<TARGET_LINKER_FILE:hpiutil>
  ${CMAKE_SOURCE_DIR}/hpiutil/hpiutil.def ${CMAKE_SOURCE_DIR}/hpiutil/include/hpiutil/hpiutil.h
  ${PROSPECTRA_BIN_DIR}/Prospectra.txt
  ${CMAKE_SOURCE_DIR}/README.md)
# The folder is made afresh, so that a file dropped from the list leaves the zip too.
add_custom_command(OUTPUT ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_folder} ${zip_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder}/man
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_files} ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/copyright ${zip_folder}/COPYRIGHT.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_pages} ${zip_folder}/man
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip ${zip_name}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/zip
  DEPENDS ${zip_programs} ${zip_pages} ${CMAKE_SOURCE_DIR}/hpiutil/hpiutil.def
    ${CMAKE_SOURCE_DIR}/hpiutil/include/hpiutil/hpiutil.h ${CMAKE_SOURCE_DIR}/README.md
    ${CMAKE_SOURCE_DIR}/packaging/copyright ${PROSPECTRA_BIN_DIR}/Prospectra.txt
  COMMENT "Packing ${zip_name}.zip"
  VERBATIM)
add_custom_target(windows-zip DEPENDS ${zip_file})
