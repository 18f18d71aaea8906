# Helpers that every folder uses to declare its library, its tests and its benchmarks.
include(GoogleTest)

# ry_add_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One static library per folder; headers are included as "folder/file.h" from the source root.
# DEPS are libraries whose headers the library's public headers include, so its users inherit
# their include paths; PRIVATE_DEPS are used only by its sources: users link them, since the
# library is static, but never see their headers.
function(ry_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY RY_ENGINE_LIBRARIES ${name})
endfunction()

# ry_add_test(name SOURCES ... [DEPS ...])
# A GoogleTest program whose cases are registered with CTest one by one. A sanitizer report
# ends the program with a failure, so it fails the case that triggered it.
function(ry_add_test name)
  if(NOT RY_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE RY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT
      "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:allocator_may_return_null=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    DISCOVERY_TIMEOUT 60)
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
