# SPDX-License-Identifier: GPL-3.0-or-later
# The project's art is drawn as SVG and turned into bitmaps at build time by svg2bmp (tools/),
# so the programs carry plain PNG and BMP pictures and need no SVG module when they run.

cmake_path(SET CLASSER_RESOURCE_DIR NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../resources")

# Renders one SVG file to `out` at width × height; further arguments go to svg2bmp as they are.
# The name of the file written is appended to the list variable `outputs` of the caller.
function(_classer_render svg out width height)
  cmake_path(GET out PARENT_PATH out_dir)
  cmake_path(GET out FILENAME out_name)
  add_custom_command(
    OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
    COMMAND svg2bmp "${svg}" "${out}" ${width} ${height} ${ARGN}
    DEPENDS "${svg}" svg2bmp
    COMMENT "Rendering ${out_name} (${width} x ${height})"
    VERBATIM)
  list(APPEND outputs "${out}")
  set(outputs "${outputs}" PARENT_SCOPE)
endfunction()

# Compiles the pictures, cursors and layouts into `target` as Qt resources:
#   :/art/*.png, :/cursors/*.xbm, :/layout/classer.json and :/layout/classer3.json.
function(classer_add_resources target)
  set(art_in "${CLASSER_RESOURCE_DIR}/art")
  set(art_out "${CMAKE_BINARY_DIR}/art")
  set(outputs "")
  _classer_render("${art_in}/mainicon.svg" "${art_out}/mainicon.png" 32 32)
  _classer_render("${art_in}/check_faces.svg" "${art_out}/check_faces.png" 116 37)
  _classer_render("${art_in}/door.svg" "${art_out}/door.png" 24 35)
  _classer_render("${art_in}/buoy.svg" "${art_out}/buoy.png" 30 30)
  # The faces sit on the verdict window's white panel: opaque on white, as drawn.
  _classer_render("${art_in}/face_happy.svg" "${art_out}/face_happy.png" 200 196 "--background=#FFFFFF")
  _classer_render("${art_in}/face_neutral.svg" "${art_out}/face_neutral.png" 197 189 "--background=#FFFFFF")
  _classer_render("${art_in}/face_sad.svg" "${art_out}/face_sad.png" 191 192 "--background=#FFFFFF")

  set(files "")
  foreach(png IN LISTS outputs)
    cmake_path(GET png FILENAME png_name)
    set_source_files_properties("${png}" PROPERTIES QT_RESOURCE_ALIAS "art/${png_name}")
    list(APPEND files "${png}")
  endforeach()

  foreach(data IN ITEMS
      cursors/glisser.xbm cursors/glisser_mask.xbm cursors/lacher.xbm cursors/lacher_mask.xbm
      layout/classer.json layout/classer3.json)
    set(data_file "${CLASSER_RESOURCE_DIR}/${data}")
    if(NOT EXISTS "${data_file}")
      message(FATAL_ERROR "Resource file missing: ${data_file}")
    endif()
    set_source_files_properties("${data_file}" PROPERTIES QT_RESOURCE_ALIAS "${data}")
    list(APPEND files "${data_file}")
  endforeach()

  qt_add_resources(${target} "classer_resources" PREFIX "/" FILES ${files})
endfunction()

# A target `name`, built by default, that renders every resources/demo/*.svg into
# `outdir`/<name>.bmp: 24-bit Windows bitmaps of 256 × 256, the demo picture folder.
function(classer_add_demo_images name outdir)
  file(GLOB demo_svgs CONFIGURE_DEPENDS "${CLASSER_RESOURCE_DIR}/demo/*.svg")
  list(SORT demo_svgs)
  set(outputs "")
  foreach(svg IN LISTS demo_svgs)
    cmake_path(GET svg STEM LAST_ONLY base)
    _classer_render("${svg}" "${outdir}/${base}.bmp" 256 256)
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()
