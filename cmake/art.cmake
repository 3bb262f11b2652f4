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
  # Each picture also at two and three times its size, for dense screens (see artPicture).
  foreach(art IN ITEMS "mainicon 32 32" "check_faces 116 37" "door 24 35" "buoy 30 30"
      "face_happy 200 196 --background=#FFFFFF" "face_neutral 197 189 --background=#FFFFFF"
      "face_sad 191 192 --background=#FFFFFF")
    # The faces sit on the verdict window's white panel: opaque on white, as drawn.
    separate_arguments(art)
    list(POP_FRONT art name width height)
    foreach(scale IN ITEMS 1 2 3)
      math(EXPR w "${width} * ${scale}")
      math(EXPR h "${height} * ${scale}")
      set(suffix "")
      if(scale GREATER 1)
        set(suffix "@${scale}x")
      endif()
      _classer_render("${art_in}/${name}.svg" "${art_out}/${name}${suffix}.png" ${w} ${h} ${art})
    endforeach()
  endforeach()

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
# `outdir`/<name>.bmp: 24-bit Windows bitmaps of 750 × 750, the demo picture folder (as wide as the largest
# copy on a 3840 × 2160 screen, so no copy is ever blown up).
function(classer_add_demo_images name outdir)
  file(GLOB demo_svgs CONFIGURE_DEPENDS "${CLASSER_RESOURCE_DIR}/demo/*.svg")
  list(SORT demo_svgs)
  set(outputs "")
  foreach(svg IN LISTS demo_svgs)
    cmake_path(GET svg STEM LAST_ONLY base)
    _classer_render("${svg}" "${outdir}/${base}.bmp" 750 750)
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()

# Compiles the learners' pictograms (resources/pictograms/*.svg) into `target` as Qt resources, each rendered
# at every side in the list `sides` (pixels): :/pictograms/<side>/<name>.png, which Pictograms::render finds
# whichever targets a program links brought them. One run of svg2bmp a pictogram.
function(classer_add_pictograms target sides)
  file(GLOB svgs CONFIGURE_DEPENDS "${CLASSER_RESOURCE_DIR}/pictograms/*.svg")
  list(SORT svgs)
  set(out "${CMAKE_BINARY_DIR}/pictograms")
  set(dirs "")
  foreach(side IN LISTS sides)
    list(APPEND dirs "${out}/${side}")
  endforeach()
  set(files "")
  foreach(svg IN LISTS svgs)
    cmake_path(GET svg STEM LAST_ONLY name)
    set(pngs "")
    set(arguments "")
    foreach(side IN LISTS sides)
      set(png "${out}/${side}/${name}.png")
      set_source_files_properties("${png}" PROPERTIES QT_RESOURCE_ALIAS "${side}/${name}.png")
      list(APPEND pngs "${png}")
      list(APPEND arguments "${png}" ${side} ${side})
    endforeach()
    add_custom_command(
      OUTPUT ${pngs}
      COMMAND "${CMAKE_COMMAND}" -E make_directory ${dirs}
      COMMAND svg2bmp "${svg}" ${arguments}
      DEPENDS "${svg}" svg2bmp
      COMMENT "Rendering the pictogram ${name}"
      VERBATIM)
    list(APPEND files ${pngs})
  endforeach()
  qt_add_resources(${target} "${target}_pictograms" PREFIX "/pictograms" FILES ${files})
endfunction()
