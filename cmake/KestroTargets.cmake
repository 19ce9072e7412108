# Warnings on for our own targets; results depend on 32-bit rounding in the
# order the code writes it, so no contraction into fused multiply-adds and
# never fast-math.
function(kestro_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wfloat-conversion
    -ffp-contract=off -fno-fast-math)
endfunction()

# Tests are compiled with the same floating-point rules, warnings a little looser.
# Tests that start a virtual display take turns: two xvfb-run started at once
# may pick the same display number.
function(kestro_add_gtest name source)
  add_executable(${name} ${source} ${ARGN})
  target_compile_options(${name} PRIVATE -Wall -Wextra -ffp-contract=off -fno-fast-math)
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  file(READ ${source} text)
  string(FIND "${text}" "xvfb-run" usesDisplay)
  set(lock "")
  if(NOT usesDisplay EQUAL -1)
    set(lock RESOURCE_LOCK virtual_display)
  endif()
  # The offscreen platform also makes the window run time headless.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
endfunction()

# Every *_test.cpp in `folder` becomes one test program linked with `libraries`.
function(kestro_tests_in folder)
  file(GLOB test_sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  foreach(source IN LISTS test_sources)
    get_filename_component(test_name ${source} NAME_WE)
    kestro_add_gtest(${test_name} ${source})
    target_link_libraries(${test_name} PRIVATE ${ARGN})
    target_compile_definitions(${test_name} PRIVATE
      KESTRO_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
      KESTRO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# A static library of every *.cpp in `folder` (an empty folder gives an
# interface library, so a half-built tree still configures).
function(kestro_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  kestro_library_of_sources(${name} ${folder} "${sources}" ${ARGN})
endfunction()

# The same over every *.cpp below `folder`, its subfolders included: a
# library whose code is arranged in folders, included as "folder/sub/x.hpp".
function(kestro_library_tree name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  kestro_library_of_sources(${name} ${folder} "${sources}" ${ARGN})
endfunction()

function(kestro_library_of_sources name folder sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    kestro_target_defaults(${name})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${folder}/..)
  target_link_libraries(${name} ${scope} ${ARGN})
endfunction()
