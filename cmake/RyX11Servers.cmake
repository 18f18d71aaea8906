# The private X servers of the windowed tests, as CTest fixtures: each starts before the first
# test that requires it and stops by its pid after the last, so `ctest -R` of a windowed test
# works alone and the suite needs no display of its own. "x11" has no window manager; the rows
# that need one (frames, iconifying) require "x11_openbox".
if(RY_TESTS)
  foreach(fixture x11 x11_openbox)
    # Window pixels reach "x11" through shared memory and "x11_openbox", which lacks the
    # extension, through the socket, so both ways of putting them are drawn.
    set(server_options "")
    if(fixture STREQUAL "x11_openbox")
      list(APPEND server_options --openbox --no-shm)
    endif()
    add_test(NAME X11Server.${fixture}.start
      COMMAND ${PROJECT_SOURCE_DIR}/tools/x11-server start ${RY_X11_DIR}/${fixture} ${server_options})
    set_tests_properties(X11Server.${fixture}.start PROPERTIES FIXTURES_SETUP ${fixture}
      ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
    add_test(NAME X11Server.${fixture}.stop
      COMMAND ${PROJECT_SOURCE_DIR}/tools/x11-server stop ${RY_X11_DIR}/${fixture})
    set_tests_properties(X11Server.${fixture}.stop PROPERTIES FIXTURES_CLEANUP ${fixture})
  endforeach()
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/screenshots)
endif()
