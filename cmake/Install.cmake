# Install rules: `cmake --install BUILD --prefix P` lays out a relocatable installation,
#   P/bin                 the programs
#   P/lib/prospectra      the archive library, private to these programs
#   P/share/prospectra    the help text, the user guide, the about picture and the tune
# plus the desktop entry, icon, AppStream file and manual pages where desktops and `man` look for them.
# Every program finds what it needs relative to its own executable, so nothing absolute is baked in.

include(GNUInstallDirs)
# The private library folder is "lib" on every system, not the multiarch library folder that a /usr prefix
# gives CMAKE_INSTALL_LIBDIR on Debian: the programs reach it by a run path relative to their own folder.
set(PROSPECTRA_LIB_DESTINATION lib/prospectra)
set(PROSPECTRA_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/prospectra)

# Beside the executable first (the build folder's layout), then the private library folder.
set(PROSPECTRA_PROGRAM_RPATH "$ORIGIN:$ORIGIN/../${PROSPECTRA_LIB_DESTINATION}")

foreach(program prospectra prospectra-batch hpitool visual-prospectra)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "${PROSPECTRA_PROGRAM_RPATH}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TARGET hpiutil)
  install(TARGETS hpiutil LIBRARY DESTINATION ${PROSPECTRA_LIB_DESTINATION} NAMELINK_SKIP)
endif()

# Manual pages are installed compressed, as Debian's policy has them; `man` reads them either way.
# gzip -n leaves out the time stamp, so the same page always gives the same bytes.
set(PROSPECTRA_MAN_PAGES prospectra hpitool)
if(TARGET prospectra-batch)
  list(APPEND PROSPECTRA_MAN_PAGES prospectra-batch)
endif()
if(TARGET visual-prospectra)
  list(APPEND PROSPECTRA_MAN_PAGES visual-prospectra)
endif()
set(PROSPECTRA_COMPRESSED_PAGES)
foreach(page ${PROSPECTRA_MAN_PAGES})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/man/${page}.1 > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.1
    VERBATIM)
  list(APPEND PROSPECTRA_COMPRESSED_PAGES ${compressed})
endforeach()
add_custom_target(manpages ALL DEPENDS ${PROSPECTRA_COMPRESSED_PAGES})
install(FILES ${PROSPECTRA_COMPRESSED_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROSPECTRA_BIN_DIR}/Prospectra.txt DESTINATION ${PROSPECTRA_DATA_DESTINATION})

if(TARGET visual-prospectra)
  install(FILES
    ${CMAKE_SOURCE_DIR}/frontend/help/help.html
    ${CMAKE_SOURCE_DIR}/frontend/help/about.jpg
    ${CMAKE_SOURCE_DIR}/frontend/help/Song.mid
    DESTINATION ${PROSPECTRA_DATA_DESTINATION})
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/visual-prospectra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/visual-prospectra.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/io.github.prospectra.VisualProspectra.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
