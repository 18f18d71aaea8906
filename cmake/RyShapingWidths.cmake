# The advance widths hb-shape gives on the installed font for the lines of a data file
# ("name|text|"), written at build time as rows of a C++ table in the target's generated folder:
# the independent measure text layout and measuring are tested against. With PIECES, each line is
# shaped as the font cache measures it, in pieces cut before every space.
set(RY_SHAPING_WIDTHS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/shaping_widths_script.cmake)

function(ry_add_shaping_widths target)
  cmake_parse_arguments(ARG "PIECES" "DATA;OUTPUT" "" ${ARGN})
  find_program(RY_HB_SHAPE hb-shape REQUIRED)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/generated/${ARG_OUTPUT})
  set(pieces OFF)
  if(ARG_PIECES)
    set(pieces ON)
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DDATA=${ARG_DATA} -DOUTPUT=${output} -DPIECES=${pieces}
      -DHB_SHAPE=${RY_HB_SHAPE} -DFONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
      -P ${RY_SHAPING_WIDTHS_SCRIPT}
    DEPENDS ${ARG_DATA} ${RY_SHAPING_WIDTHS_SCRIPT}
    COMMENT "Shaping the lines of ${ARG_DATA} with hb-shape")
  add_custom_target(${target}_shaping_widths DEPENDS ${output})
  add_dependencies(${target} ${target}_shaping_widths)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()

# ry_add_word_widths(target DATA file OUTPUT name): the widths hb-shape gives each word of the
# file alone and after a space, as a table in the target's generated folder.
set(RY_WORD_WIDTHS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/word_widths_script.cmake)
function(ry_add_word_widths target)
  cmake_parse_arguments(ARG "" "DATA;OUTPUT" "" ${ARGN})
  find_program(RY_HB_SHAPE hb-shape REQUIRED)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/generated/${ARG_OUTPUT})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DDATA=${ARG_DATA} -DOUTPUT=${output} -DHB_SHAPE=${RY_HB_SHAPE}
      -DFONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -P ${RY_WORD_WIDTHS_SCRIPT}
    DEPENDS ${ARG_DATA} ${RY_WORD_WIDTHS_SCRIPT}
    COMMENT "Shaping the words of ${ARG_DATA} with hb-shape")
  add_custom_target(${target}_word_widths DEPENDS ${output})
  add_dependencies(${target} ${target}_word_widths)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()
