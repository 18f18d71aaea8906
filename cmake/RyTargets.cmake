# Helpers that every folder uses to declare its library, its tests, its benchmarks and its fuzz
# targets.
include(GoogleTest)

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
      "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  endif()
endfunction()
