# SPDX-License-Identifier: GPL-3.0-or-later
# One test executable per source room; each Qt Test class it registers (REGISTER_TEST) gets its own ctest
# entry, named room.Class, so that a failure is named and ctest runs the classes side by side.
#
#   classer_add_test_room(ROOM SOURCES files... LIBRARIES targets...)
function(classer_add_test_room room)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${room}_tests ${PROJECT_SOURCE_DIR}/tests/registry_main.cpp ${arg_SOURCES})
  target_include_directories(${room}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${room}_tests PRIVATE ${arg_LIBRARIES} Qt6::Test)
  target_precompile_headers(${room}_tests PRIVATE <QtTest> <QtWidgets>)
  foreach(source IN LISTS arg_SOURCES)
    # A class registered in an edited file is picked up at the next build.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} registrations REGEX "^REGISTER_TEST\\([A-Za-z0-9_]+\\)")
    foreach(registration IN LISTS registrations)
      string(REGEX REPLACE "^REGISTER_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${registration}")
      add_test(NAME ${room}.${class} COMMAND ${room}_tests ${class})
      set_tests_properties(${room}.${class} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endforeach()
  endforeach()
endfunction()
