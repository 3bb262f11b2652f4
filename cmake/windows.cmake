# SPDX-License-Identifier: GPL-3.0-or-later
# On Windows each program carries the project's icon and its version information, compiled from a
# resource script, and opens no console.
if(NOT WIN32)
  return()
endif()
enable_language(RC)

set(outputs "")
_classer_render("${CLASSER_RESOURCE_DIR}/art/mainicon.svg" "${CMAKE_BINARY_DIR}/art/mainicon.ico" 256 256)
set(CLASSER_RC_ICON "${outputs}")
add_custom_target(classer_windows_icon DEPENDS "${CLASSER_RC_ICON}")

function(_classer_windows_program target description)
  set(CLASSER_RC_NAME "${target}")
  set(CLASSER_RC_DESCRIPTION "${description}")
  set(rc "${CMAKE_BINARY_DIR}/packaging/windows/${target}.rc")
  configure_file("${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/program.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${CLASSER_RC_ICON}")
  add_dependencies(${target} classer_windows_icon)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()

_classer_windows_program(classer "Classer des objets")
_classer_windows_program(classer3 "Classer 3 objets")
_classer_windows_program(classer-suivi "Suivi et images de Classer")
_classer_windows_program(classer-launch "Lanceur de Classer")
