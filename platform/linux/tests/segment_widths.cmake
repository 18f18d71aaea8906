# Writes the advance widths that hb-shape gives for the lines of the segment table, shaping
# each piece the font cache measures on its own (the text cut before every space), in font
# units of the font, as rows of a C++ table. Each data line is "name|text|".
file(STRINGS "${DATA}" lines ENCODING UTF-8)
set(rows "")
foreach(line IN LISTS lines)
  string(FIND "${line}" "|" bar)
  string(SUBSTRING "${line}" 0 ${bar} name)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${line}" ${start} -1 rest)
  string(REGEX REPLACE "\\|$" "" text "${rest}")
  # Pieces: the first word, then each later word with the space before it.
  string(REPLACE " " ";@" pieces "${text}")
  set(sum 0)
  foreach(piece IN LISTS pieces)
    string(REPLACE "@" " " piece "${piece}")
    execute_process(
      COMMAND "${HB_SHAPE}" --output-format=json --no-glyph-names --language=en "${FONT}"
              "${piece}"
      OUTPUT_VARIABLE shaped RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "hb-shape failed for '${name}'")
    endif()
    string(REGEX MATCHALL "\"ax\":-?[0-9]+" advances "${shaped}")
    foreach(advance IN LISTS advances)
      string(REGEX REPLACE "\"ax\":" "" value "${advance}")
      math(EXPR sum "${sum} + ${value}")
    endforeach()
  endforeach()
  string(APPEND rows "{\"${name}\", u\"${text}\", ${sum}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${rows}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
