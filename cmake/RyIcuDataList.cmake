# The removal list of ICU's data made explicit, run as a script by ry_add_icu_data:
#   cmake -DPACKAGE=<whole .dat> -DLIST=<removal list> -DOUTPUT=<explicit list> -P RyIcuDataList.cmake
# icupkg matches only a name with one star at its end, so a tree could not be taken out while a
# few of its items stay, and a line such as "*.spp" would match nothing. Here each line of the
# list is a name in which a star stands for any run of characters; a line starting with "!" keeps
# the items it matches even when an earlier line takes them out. The output names every item
# removed, one a line, as icupkg reads it.
execute_process(COMMAND ${ICUPKG} -l ${PACKAGE} OUTPUT_VARIABLE items RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "icupkg cannot list ${PACKAGE}")
endif()
string(REPLACE "\n" ";" items "${items}")
file(STRINGS ${LIST} lines)

function(pattern_regex pattern r_regex)
  string(REPLACE "." "\\." regex "${pattern}")
  string(REPLACE "*" ".*" regex "${regex}")
  set(${r_regex} "^${regex}$" PARENT_SCOPE)
endfunction()

set(removed "")
foreach(line ${lines})
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  set(keep FALSE)
  if(line MATCHES "^!(.*)$")
    set(keep TRUE)
    set(line "${CMAKE_MATCH_1}")
  endif()
  pattern_regex("${line}" regex)
  set(matched "")
  foreach(item ${items})
    if(item MATCHES "${regex}")
      list(APPEND matched ${item})
    endif()
  endforeach()
  # A line that matches nothing is a mistake in the list, or a package whose items were renamed.
  if(NOT matched)
    message(FATAL_ERROR "${LIST}: \"${line}\" names no item of ${PACKAGE}")
  endif()
  if(keep)
    list(REMOVE_ITEM removed ${matched})
  else()
    list(APPEND removed ${matched})
  endif()
endforeach()
list(REMOVE_DUPLICATES removed)
list(JOIN removed "\n" text)
file(WRITE ${OUTPUT} "${text}\n")
