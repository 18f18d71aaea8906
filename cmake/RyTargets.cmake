# Helpers that every folder uses to declare its library, its tests, its benchmarks and its fuzz
# targets.
include(GoogleTest)

# What every test runs with: sanitizer reports end it, and LeakSanitizer passes over only what
# the toolkit, GLib, fontconfig and Xlib keep for the life of the process
# (testing/lsan-suppressions.txt), never a leak of the engine's.
set(RY_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/testing/lsan-suppressions.txt)
set(RY_TEST_ENVIRONMENT
  "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:allocator_may_return_null=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1;LSAN_OPTIONS=suppressions=${RY_LSAN_SUPPRESSIONS}:print_suppressions=0")
# Where the private X servers of the windowed tests keep their display numbers and pids.
set(RY_X11_DIR ${PROJECT_BINARY_DIR}/x11)

# The fuzz build (`make fuzz`, clang only) instruments every library for coverage and runs under
# both sanitizers; a report ends the run, so the fuzzer counts it as a finding.
option(RY_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(RY_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# ry_add_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One static library per folder; headers are included as "folder/file.h" from the source root.
# DEPS are libraries whose headers the library's public headers include, so its users inherit
# their include paths; PRIVATE_DEPS are used only by its sources: users link them, since the
# library is static, but never see their headers. The engine's executables take every library
# whole.
function(ry_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY RY_ENGINE_LIBRARIES ${name})
endfunction()

# ry_set_discovered_properties(name ENVIRONMENT ... [PROPERTIES ...])
# Sets the environment (a list of NAME=value entries) and further properties on every test
# that gtest_discover_tests finds in the program, once CTest has read their names: properties
# handed to the discovery itself are one flat list, in which an environment of more than one
# entry falls apart.
function(ry_set_discovered_properties name)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT;PROPERTIES" ${ARGN})
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  list(JOIN ARG_PROPERTIES " " properties)
  file(WRITE ${file} "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${ARG_ENVIRONMENT}\"\n"
    "    ENVIRONMENT_MODIFICATION \"DISPLAY=unset:\" ${properties})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# ry_add_test(name SOURCES ... [DEPS ...])
# A GoogleTest program whose cases are registered with CTest one by one. A sanitizer report
# ends the program with a failure, so it fails the case that triggered it. No test but a
# windowed one reaches an X server: headless stays tested, and no test window lands on a
# developer's desktop.
function(ry_add_test name)
  if(NOT RY_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE RY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  ry_set_discovered_properties(${name} ENVIRONMENT ${RY_TEST_ENVIRONMENT})
endfunction()

# ry_add_x11_test(name SOURCES ... [DEPS ...] [FIXTURE x11|x11_openbox])
# A GoogleTest program whose windows go to one of the private X servers the CTest fixtures
# start (cmake/RyX11Servers.cmake): with no window manager (x11, the default) or with openbox.
# The program reads the server's display from the file RY_X11_DISPLAY_FILE names; the windowed
# tests take the server one at a time, while the headless ones stay parallel.
function(ry_add_x11_test name)
  if(NOT RY_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "FIXTURE" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_FIXTURE)
    set(ARG_FIXTURE x11)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE RY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  ry_set_discovered_properties(${name}
    ENVIRONMENT ${RY_TEST_ENVIRONMENT} RY_X11_DISPLAY_FILE=${RY_X11_DIR}/${ARG_FIXTURE}/display
      RY_X11_SERVER=${PROJECT_SOURCE_DIR}/tools/x11-server
      RY_SCREENSHOT_DIR=${PROJECT_BINARY_DIR}/screenshots
    PROPERTIES FIXTURES_REQUIRED ${ARG_FIXTURE} RESOURCE_LOCK x11)
endfunction()

# ry_add_bench(name SOURCES ... [DEPS ...]): a Google Benchmark program, built only for `make bench`.
function(ry_add_bench name)
  if(NOT RY_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
endfunction()

# ry_add_fuzz(name SOURCES ... [DEPS ...] [CORPUS folder])
# A libFuzzer target whose seed corpus lies in <folder>/fuzz/corpus/<name>, or in CORPUS for a
# library whose families keep their own fuzz folders. The fuzz build
# links it with the fuzzer into build/fuzz/fuzzers/<name>; the test build links the same
# sources with a replay driver instead and runs every corpus file through them as one test.
function(ry_add_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  if(ARG_CORPUS)
    set(corpus ${ARG_CORPUS})
  endif()
  if(RY_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES OUTPUT_NAME ${name}
      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
    # Where `make fuzz` finds the seeds of each target.
    file(WRITE ${PROJECT_BINARY_DIR}/fuzzers/${name}.corpus "${corpus}\n")
    if(NOT TARGET ry_fuzzers)
      add_custom_target(ry_fuzzers)
    endif()
    add_dependencies(ry_fuzzers fuzz_${name})
  endif()
  if(RY_TESTS)
    add_executable(fuzz_${name}_replay ${ARG_SOURCES}
      ${PROJECT_SOURCE_DIR}/foundation/fuzz/replay_main.cpp)
    target_link_libraries(fuzz_${name}_replay PRIVATE ${ARG_DEPS})
    add_test(NAME FuzzReplay.${name} COMMAND fuzz_${name}_replay ${corpus})
    set_tests_properties(FuzzReplay.${name} PROPERTIES ENVIRONMENT
      "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1;LSAN_OPTIONS=suppressions=${RY_LSAN_SUPPRESSIONS}:print_suppressions=0"
      ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
  endif()
endfunction()

# ry_link_startup_archives(target)
# Start-up time goes mostly to loading shared libraries: Cairo alone brings X11, xcb and their
# kin, which a headless engine never uses. Where Debian has the static archives, Cairo, pixman,
# fontconfig, ICU, the image codecs, SQLite, PCRE2, libdeflate and libffi go into the executable
# instead, ahead of the shared libraries, which --as-needed then leaves out; their symbols stay
# private to the executable. FreeType and zlib stay shared: HarfBuzz, which has no archive and
# is loaded when the first face opens (graphics/harfbuzz_internal.h), brings both, and one copy
# of FreeType must serve it and Cairo alike. ICU's data is the cut
# package of `ry_icu_data` (cmake/RyIcuData.cmake) rather than libicudata.a. The target's own
# libraries must come first on its link line, as the whole archives of the engine do.
function(ry_link_startup_archives target)
  set(startup_archives "")
  set(startup_archive_names "")
  foreach(archive libcairo.a libpixman-1.a libfontconfig.a libexpat.a libicui18n.a libicuuc.a
      libicudata.a libjpeg.a libgif.a libsqlite3.a libpcre2-16.a libdeflate.a libffi.a)
    string(MAKE_C_IDENTIFIER "RY_STATIC_${archive}" archive_variable)
    find_library(${archive_variable} NAMES ${archive})
    if(archive STREQUAL "libicudata.a" AND ${archive_variable} AND TARGET ry_icu_data)
      list(APPEND startup_archives $<TARGET_FILE:ry_icu_data>)
      list(APPEND startup_archive_names libry_icu_data.a)
      # Named in the link options, the cut is not a dependency Ninja sees: the target relinks
      # when it changes only by saying so.
      add_dependencies(${target} ry_icu_data)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:ry_icu_data>)
    elseif(${archive_variable})
      list(APPEND startup_archives ${${archive_variable}})
      list(APPEND startup_archive_names ${archive})
    endif()
  endforeach()
  # The C++ runtime too, outside the sanitizer builds, whose runtime must see every allocation.
  if(NOT RY_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++)
    list(APPEND startup_archive_names libstdc++.a)
  endif()
  if(startup_archives)
    list(JOIN startup_archive_names ":" excluded)
    target_link_options(${target} PRIVATE ${startup_archives} "LINKER:--as-needed"
      "LINKER:--exclude-libs,${excluded}")
  endif()
endfunction()

# ry_shrink_executable(target)
# In the builds that ship (no sanitizer, no fuzzer), the linker drops every section nothing
# reaches, which the compile options of the top-level CMakeLists.txt make one per function and
# datum; the symbols the executable exports stay, so extensions still bind to every engine
# function. Its relative relocations (one per pointer in its tables, about three quarters of a
# megabyte of them) are packed into the compact form the loader reads, which also shortens the
# start. The symbol tables and any debugging information then go to `<target>.debug` beside it,
# which the executable names in its debug link for debuggers to find.
function(ry_shrink_executable target)
  if(NOT RY_SHRINK)
    return()
  endif()
  find_program(RY_OBJCOPY objcopy REQUIRED)
  target_link_options(${target} PRIVATE "LINKER:--gc-sections" "LINKER:-z,pack-relative-relocs")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${RY_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${RY_OBJCOPY} --strip-all
            --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
    COMMENT "Moving the symbols of ${target} to ${target}.debug"
    VERBATIM)
endfunction()
