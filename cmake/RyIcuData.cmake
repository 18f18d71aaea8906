# ICU's data cut to what the engine reaches, once per build tree. Debian's libicudata.a holds one
# object whose .rodata is ICU's whole common package (31 MB); the engine opens a fraction of it.
# The package is copied out of the archive's member, the items named in the removal list are
# taken out with icupkg (which refuses to drop an item that a kept one loads, such as the base
# table of a converter; cmake/RyIcuDataList.cmake first spells the list's patterns out into the
# items they name), and genccode turns what is left back into an object that defines the
# same entry point, so that ICU's static libraries find it as they found the whole package.
#
# ry_add_icu_data(name LIST removal-list): the static library `name` holding the cut package;
# an executable links it in place of libicudata.a. The whole package stays in the build tree as
# `<build>/icu-data/full/<package>.dat`, beside its cut in `cut/`, for the tests that compare
# them.
function(ry_add_icu_data name)
  cmake_parse_arguments(ARG "" "LIST" "" ${ARGN})
  find_library(RY_ICU_DATA_ARCHIVE NAMES libicudata.a)
  find_program(RY_ICUPKG icupkg PATHS /usr/sbin REQUIRED)
  find_program(RY_GENCCODE genccode PATHS /usr/sbin REQUIRED)
  find_program(RY_OBJCOPY objcopy REQUIRED)
  if(NOT RY_ICU_DATA_ARCHIVE)
    return()
  endif()
  string(REGEX MATCH "^[0-9]+" icu_major "${ICU_VERSION}")
  set(entry icudt${icu_major})
  set(package ${entry}l)
  set(work ${PROJECT_BINARY_DIR}/icu-data)
  set(full ${work}/full/${package}.dat)
  # icupkg names the items of its output after the output's file name, so the cut keeps the
  # package's own name in a folder of its own.
  set(cut ${work}/cut/${package}.dat)
  set(object ${work}/${package}_dat.o)
  set(removed ${work}/removed.txt)
  add_custom_command(OUTPUT ${full} ${cut} ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}/full ${work}/cut
    COMMAND ${CMAKE_COMMAND} -E chdir ${work}/full ar x ${RY_ICU_DATA_ARCHIVE} ${package}_dat.o
    COMMAND ${RY_OBJCOPY} -O binary --only-section=.rodata ${work}/full/${package}_dat.o ${full}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${cut}
    COMMAND ${CMAKE_COMMAND} -DICUPKG=${RY_ICUPKG} -DPACKAGE=${full} -DLIST=${ARG_LIST}
            -DOUTPUT=${removed} -P ${PROJECT_SOURCE_DIR}/cmake/RyIcuDataList.cmake
    COMMAND ${RY_ICUPKG} -r ${removed} ${full} ${cut}
    # The member gives genccode its architecture; the empty note keeps the stack of the
    # executable that links the object non-executable.
    COMMAND ${RY_GENCCODE} -q -o -m ${work}/full/${package}_dat.o -e ${entry} -d ${work}/cut ${cut}
    COMMAND ${RY_OBJCOPY} --add-section .note.GNU-stack=/dev/null
            --set-section-flags .note.GNU-stack=contents,readonly ${work}/cut/${package}_dat.o
            ${object}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${work}/cut/${package}_dat.o
    DEPENDS ${ARG_LIST} ${RY_ICU_DATA_ARCHIVE} ${PROJECT_SOURCE_DIR}/cmake/RyIcuDataList.cmake
    COMMENT "Cutting ICU's data to what the engine reaches"
    VERBATIM)
  add_library(${name} STATIC ${object})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE C)
  set_property(GLOBAL PROPERTY RY_ICU_DATA_FULL ${full})
  set_property(GLOBAL PROPERTY RY_ICU_DATA_CUT ${cut})
endfunction()
