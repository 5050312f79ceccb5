# The Debian package, built by CPack from the install rules (scripts/package). Its dependencies are
# computed from the binaries by dpkg-shlibdeps.

set(PROSPECTRA_PACKAGE_CONTACT "The Prospectra developers <prospectra@example.org>"
    CACHE STRING "Maintainer of the Debian package: a name and an address")

# Debian wants the copyright and a changelog in the package's documentation folder, the changelog
# compressed without a time stamp so that the same text always gives the same bytes.
set(PROSPECTRA_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/prospectra)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${PROSPECTRA_DOC_DESTINATION})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME prospectra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PROSPECTRA_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# visual-prospectra links the private archive library, which dpkg-shlibdeps must find in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROSPECTRA_BIN_DIR})
# TIFF pictures decode through Qt's extra image plugins; the about window's tune needs a MIDI player.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-image-formats-plugins)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fluidsynth | timidity")
# The first line is the synopsis; CPack indents the rest and turns the empty line into Debian's " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "survey Total Annihilation maps for metal, energy and steam vents
Prospectra draws pictures of the maps of the real-time strategy game Total
Annihilation that show where its resources lie: reclaimable metal of rocks
and wrecks, metal patches, steam vents and reclaimable energy of trees.

The package holds the console program prospectra, the desktop front-end
visual-prospectra, which lists every map of an installation and surveys one
or all of them, prospectra-batch, which surveys a whole map collection at
once without a display and writes its pictures, a JSON list and a gallery
page, and the archive tool hpitool, which lists, extracts and packs the
game's archives.")

include(CPack)
