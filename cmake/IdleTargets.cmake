# Small helpers shared by every folder's CMakeLists.txt.

# Adds each folder that holds a CMakeLists.txt.
function(idle_add_folders)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# idle_add_test(NAME SOURCES a.cpp b.cpp LIBS engine_core ...)
# One GoogleTest executable; every TEST becomes its own ctest entry. Executables under tests/net/
# also join the build target `net_tests` and their tests carry the ctest label `net` (the
# ThreadSanitizer step of CI builds and runs exactly those: scripts/test_tsan).
function(idle_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE IDLE_TEST_ASSETS_DIR="${IDLE_ASSETS_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  set(labels "")
  cmake_path(IS_PREFIX IDLE_NET_TESTS_DIR "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE in_net)
  if(in_net)
    set(labels "LABELS net")
    set_property(GLOBAL APPEND PROPERTY IDLE_NET_TEST_TARGETS ${name})
  endif()
  # The environment goes on through a small include file run after discovery: CMake 3.25's
  # gtest_discover_tests PROPERTIES cannot carry a list (only its first entry arrived).
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ${labels} ENVIRONMENT "
    "\"SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;SDL_RENDER_DRIVER=software\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
set(IDLE_NET_TESTS_DIR ${CMAKE_SOURCE_DIR}/tests/net)

# idle_add_bench(NAME SOURCES a.cpp LIBS ... [OWN_MAIN])
# OWN_MAIN: one of LIBS brings main() (the game benchmarks' quiet main), not the library's.
function(idle_add_bench name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_definitions(${name} PRIVATE IDLE_TEST_ASSETS_DIR="${IDLE_ASSETS_DIR}")
endfunction()

# idle_add_fuzzers(LIBS ...): every *_fuzz.cpp in the calling folder becomes one libFuzzer
# target in build/fuzz linking LIBS.
function(idle_add_fuzzers)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE IDLE_FUZZ_ASSETS_DIR="${IDLE_ASSETS_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    set_property(GLOBAL APPEND PROPERTY IDLE_FUZZ_TARGETS ${name})
  endforeach()
endfunction()
