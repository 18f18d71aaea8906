# A table generator must refuse a source that would give one constant two ids or one id two
# constants, or a row no accessor serves, and say why: the build is where such a mistake is
# caught. Each refusal test runs the generator on its real source with one text changed and
# passes when the generator fails with the expected message.
#
# ry_add_generator_refusal(name GENERATOR target SOURCE file FROM text TO text MESSAGE text
#                          ARGS argument ...)
# ARGS are the generator's arguments, in which @SOURCE@ stands for the changed source and
# @WORK@ for a folder of the test's own.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  file(READ "${SOURCE}" text)
  string(FIND "${text}" "${FROM}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${FROM}\" is not in ${SOURCE}")
  endif()
  string(REPLACE "${FROM}" "${TO}" text "${text}")
  file(MAKE_DIRECTORY "${WORK}")
  get_filename_component(source_name "${SOURCE}" NAME)
  file(WRITE "${WORK}/${source_name}" "${text}")
  string(REPLACE "|" ";" command "${COMMAND}")
  string(REPLACE "@SOURCE@" "${WORK}/${source_name}" command "${command}")
  string(REPLACE "@WORK@" "${WORK}" command "${command}")
  execute_process(COMMAND ${command} RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(result EQUAL 0)
    message(FATAL_ERROR "the generator accepted the source with \"${TO}\"")
  endif()
  string(FIND "${errors}" "${MESSAGE}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "expected \"${MESSAGE}\", the generator said: ${errors}")
  endif()
  return()
endif()

set(ry_generator_refusal_script ${CMAKE_CURRENT_LIST_FILE})

function(ry_add_generator_refusal name)
  if(NOT RY_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "GENERATOR;SOURCE;FROM;TO;MESSAGE" "ARGS" ${ARGN})
  list(JOIN ARG_ARGS "|" arguments)
  add_test(NAME GeneratorRefusal.${name}
    COMMAND ${CMAKE_COMMAND} "-DCOMMAND=$<TARGET_FILE:${ARG_GENERATOR}>|${arguments}"
      "-DSOURCE=${ARG_SOURCE}" "-DFROM=${ARG_FROM}" "-DTO=${ARG_TO}" "-DMESSAGE=${ARG_MESSAGE}"
      "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/refusals/${name}" -P ${ry_generator_refusal_script})
endfunction()
