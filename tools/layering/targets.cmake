# Included after the project's own project() call in the scratch build of tools/check-layering
# (through CMAKE_PROJECT_INCLUDE). Once every folder has been read, it writes one line per target
# for the floor check: its name, type and source folder, then its direct link dependencies as
# target_link_libraries recorded them, private and public (LINK_LIBRARIES), then interface
# (INTERFACE_LINK_LIBRARIES), which the target's users link too.
function(_ry_layering_write_targets)
  set(lines "")
  set(directories ${CMAKE_SOURCE_DIR})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${directory})
    if(folder STREQUAL "")
      set(folder ".")
    endif()
    foreach(target ${targets})
      get_property(type TARGET ${target} PROPERTY TYPE)
      get_property(link TARGET ${target} PROPERTY LINK_LIBRARIES)
      get_property(interface TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES)
      string(APPEND lines "${target}\t${type}\t${folder}\t${link}\t${interface}\n")
    endforeach()
  endwhile()
  file(WRITE ${CMAKE_BINARY_DIR}/layering-targets.txt "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _ry_layering_write_targets)
