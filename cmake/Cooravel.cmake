# Shared compile settings and helpers for every target of the project.

add_library(cooravel_options INTERFACE)
target_compile_options(cooravel_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# GCC's name for the local-shadowing warning; clang (fuzz, web) has no such option.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(cooravel_options INTERFACE -Wshadow=local)
endif()
if(COORAVEL_WERROR)
  target_compile_options(cooravel_options INTERFACE -Werror)
endif()
if(COORAVEL_SANITIZE)
  target_compile_options(cooravel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(cooravel_options INTERFACE -fsanitize=address,undefined)
endif()
# Compressed debug sections: every test binary links the whole game, and uncompressed debug
# information made a full release plus sanitizer build outgrow the free disk of a build machine.
# gdb, addr2line and the sanitizers read the compressed sections as they are.
if(NOT EMSCRIPTEN AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(cooravel_options INTERFACE -gz)
  target_link_options(cooravel_options INTERFACE -gz)
endif()
target_include_directories(cooravel_options INTERFACE ${PROJECT_SOURCE_DIR})

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

# cooravel_module(NAME SOURCES... [LIBS ...]): a static library whose sources are
# every .cpp in the calling folder unless SOURCES are given.
function(cooravel_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${name} STATIC ${M_SOURCES})
  target_link_libraries(${name} PUBLIC cooravel_options ${M_LIBS})
endfunction()

# cooravel_test(NAME SOURCES... LIBS ... [LOCK NAME]): one GoogleTest binary, each test a ctest
# case; tests that hold the same LOCK never run at the same time.
function(cooravel_test name)
  cmake_parse_arguments(T "" "LOCK" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE cooravel_options ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The environment is set by the test presets (a list here would be split by
  # PROPERTIES); the source folder is compiled in for tests that read content.
  target_compile_definitions(${name} PRIVATE COORAVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(T_LOCK)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30 PROPERTIES RESOURCE_LOCK ${T_LOCK})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
  endif()
endfunction()

# cooravel_bench(NAME SOURCES... LIBS ...): one Google Benchmark binary.
function(cooravel_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE cooravel_options ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
