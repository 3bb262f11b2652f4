# SPDX-License-Identifier: GPL-3.0-or-later
# Installing Classer as desktop software (`cmake --install`), and the Debian package made from the same
# rules by CPack (scripts/package). The programs keep reading `images` and writing
# `personnalisation/profil/` in their working directory; the menu entries start them through
# classer-launch (src/launcher), which gives them the learner's folder ~/Classer as that directory.
include(GNUInstallDirs)

cmake_path(SET _classer_source NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/..")
set(_classer_packaging "${_classer_source}/packaging")

# The name the menu entries, the icon and the AppStream data are known by.
set(CLASSER_APP_ID fr.classer.Classer)
# The day PROJECT_VERSION was released, for the AppStream data: change the two together.
set(CLASSER_RELEASE_DATE 2026-12-16)
if(WIN32)
  # One folder holds it all on Windows: the programs, the DLLs that scripts/windows adds beside them, and
  # the demo pictures in images\, where the launcher looks (CLASSER_BIN_TO_DATA).
  set(CLASSER_BIN_DIR .)
  set(CLASSER_DATA_DIR .)
  set(CLASSER_DOC_DIR doc)
  target_compile_definitions(classer-launch PRIVATE "CLASSER_BIN_TO_DATA=\".\"")
  install(TARGETS classer-launch RUNTIME DESTINATION "${CLASSER_BIN_DIR}")
  install(FILES "${_classer_source}/COPYING" DESTINATION "${CLASSER_DOC_DIR}")
else()
  set(CLASSER_BIN_DIR "${CMAKE_INSTALL_BINDIR}")
  set(CLASSER_DATA_DIR "${CMAKE_INSTALL_DATADIR}/classer")
  set(CLASSER_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/classer")
endif()

install(TARGETS classer classer3 RUNTIME DESTINATION "${CLASSER_BIN_DIR}")
if(TARGET classer-suivi)
  install(TARGETS classer-suivi RUNTIME DESTINATION "${CLASSER_BIN_DIR}")
endif()

# The demo pictures, exactly those made from resources/demo (the play folder may hold others).
file(GLOB _classer_demo_svgs CONFIGURE_DEPENDS "${_classer_source}/resources/demo/*.svg")
set(_classer_demo_bmps "")
foreach(svg IN LISTS _classer_demo_svgs)
  cmake_path(GET svg STEM LAST_ONLY base)
  list(APPEND _classer_demo_bmps "${CMAKE_BINARY_DIR}/play/images/${base}.bmp")
endforeach()
install(FILES ${_classer_demo_bmps} DESTINATION "${CLASSER_DATA_DIR}/images")

# The adults' guide with its screenshots.
install(FILES "${_classer_source}/docs/guide.md" DESTINATION "${CLASSER_DOC_DIR}" OPTIONAL)
install(DIRECTORY "${_classer_source}/docs/images/" DESTINATION "${CLASSER_DOC_DIR}/images" OPTIONAL
  FILES_MATCHING PATTERN "guide-*.png")

if(UNIX AND NOT APPLE)
  # The launcher finds the programs beside itself and the demo pictures through this relative path,
  # so an installed tree still works once moved (a package unpacked elsewhere, a DESTDIR staging).
  cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_FULL_BINDIR}"
    OUTPUT_VARIABLE CLASSER_BIN_TO_DATA)
  string(APPEND CLASSER_BIN_TO_DATA "/classer")
  target_compile_definitions(classer-launch PRIVATE "CLASSER_BIN_TO_DATA=\"${CLASSER_BIN_TO_DATA}\"")
  install(TARGETS classer-launch RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

  install(FILES "${_classer_packaging}/${CLASSER_APP_ID}.desktop" "${_classer_packaging}/${CLASSER_APP_ID}3.desktop"
    "${_classer_packaging}/${CLASSER_APP_ID}Suivi.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  configure_file("${_classer_packaging}/${CLASSER_APP_ID}.metainfo.xml.in"
    "${CMAKE_BINARY_DIR}/packaging/${CLASSER_APP_ID}.metainfo.xml" @ONLY)
  install(FILES "${CMAKE_BINARY_DIR}/packaging/${CLASSER_APP_ID}.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

  # Our own icon: the SVG for any size, and the 32 × 32 rendering made for the programs (cmake/art.cmake).
  set(_classer_icons "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
  install(FILES "${_classer_source}/resources/art/mainicon.svg" DESTINATION "${_classer_icons}/scalable/apps"
    RENAME "${CLASSER_APP_ID}.svg")
  install(FILES "${CMAKE_BINARY_DIR}/art/mainicon.png" DESTINATION "${_classer_icons}/32x32/apps"
    RENAME "${CLASSER_APP_ID}.png")

  install(FILES "${_classer_packaging}/debian/copyright" DESTINATION "${CLASSER_DOC_DIR}")
endif()

# The Windows installer and zip are made by scripts/windows.
if(WIN32)
  return()
endif()

# The Debian package: `cpack -G DEB` in the build folder (scripts/package does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME classer)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Classer developers")
set(CPACK_PACKAGE_CONTACT "Classer developers <classer@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE "${_classer_source}/COPYING")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture-sorting exercise for young learners (French)")
set(CPACK_PACKAGE_DESCRIPTION [=[
Classer is a full-screen exercise for young learners, with a French
interface: one picture is shown at four different sizes, and the learner
drags the copies into a row from the smallest to the largest, then checks
the row and gets a smiling, neutral or sad face as the answer. A second
edition plays with three sizes. A journal of each session is saved for the
teacher or parent.

Classer est un exercice en plein écran pour les jeunes élèves : une image
est montrée à quatre tailles, et l'élève range les copies de la plus petite
à la plus grande, puis vérifie sa rangée. Une seconde édition se joue avec
trois tailles. Un journal de chaque séance est enregistré pour l'enseignant
ou le parent.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The fonts the programs ask for first (they fall back to others), DejaVu that Qt's default font resolves to
# (the chart's axis labels), and the photo formats beyond Qt's own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-urw-base35, fonts-liberation, fonts-dejavu-core, qt6-image-formats-plugins")
# Qt's French texts (its dialogs' buttons and labels), which no library dependency brings; from libheif 1.16
# (Debian 13) its codecs are plugin packages: the HEIC photo import needs the HEVC decoder. dpkg-shlibdeps adds
# its findings to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(_classer_libheif QUIET libheif)
endif()
if(_classer_libheif_FOUND AND _classer_libheif_VERSION VERSION_GREATER_EQUAL 1.16)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libheif-plugin-libde265")
endif()
find_program(CLASSER_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CLASSER_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # What dpkg-shlibdeps finds on Debian 12, for machines without dpkg-dev.
  string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${CPACK_DEBIAN_PACKAGE_DEPENDS}
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libqt6charts6 (>= 6.4.0), libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.4.0), libqt6network6 (>= 6.4.0), libqt6svg6 (>= 6.4.0), libqt6widgets6 (>= 6.4.0), libstdc++6 (>= 12)")
endif()
include(CPack)
