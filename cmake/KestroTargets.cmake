# Warnings on for our own targets; results depend on 32-bit rounding in the
# order the code writes it, so no contraction into fused multiply-adds and
# never fast-math.
function(kestro_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wfloat-conversion
    -ffp-contract=off -fno-fast-math)
  kestro_warnings_as_errors(${target})
endfunction()

# With KESTRO_WERROR (on in CI) a warning in our own code fails the build.
function(kestro_warnings_as_errors target)
  if(KESTRO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Test programs whose tests start a virtual display (xvfb-run). Their tests
# take turns, as two xvfb-run started at once may pick the same display
# number, and carry the label "display". Name them before they are added.
function(kestro_test_needs_display)
  get_property(added GLOBAL PROPERTY KESTRO_TEST_PROGRAMS)
  foreach(program IN LISTS ARGN)
    if(program IN_LIST added)
      message(FATAL_ERROR "kestro_test_needs_display(${program}): the test program is added already; "
                          "name it before its folder's kestro_tests_in")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KESTRO_DISPLAY_TESTS ${ARGN})
endfunction()

# Every program named by kestro_test_needs_display must have been added: a
# misspelt name would leave its tests without their turn at the display.
function(kestro_check_display_tests)
  get_property(display GLOBAL PROPERTY KESTRO_DISPLAY_TESTS)
  get_property(added GLOBAL PROPERTY KESTRO_TEST_PROGRAMS)
  foreach(program IN LISTS display)
    if(NOT program IN_LIST added)
      message(FATAL_ERROR "kestro_test_needs_display(${program}): no test program of that name was added")
    endif()
  endforeach()
endfunction()

# Tests are compiled with the same floating-point rules, warnings a little looser.
function(kestro_add_gtest name source)
  add_executable(${name} ${source} ${ARGN})
  target_compile_options(${name} PRIVATE -Wall -Wextra -ffp-contract=off -fno-fast-math)
  kestro_warnings_as_errors(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  set_property(GLOBAL APPEND PROPERTY KESTRO_TEST_PROGRAMS ${name})
  get_property(display GLOBAL PROPERTY KESTRO_DISPLAY_TESTS)
  set(displayProperties "")
  if(name IN_LIST display)
    set(displayProperties RESOURCE_LOCK virtual_display LABELS display)
  endif()
  # The offscreen platform also makes the window run time headless.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${displayProperties})
endfunction()

# Every *_test.cpp in `folder` becomes one test program linked with `libraries`.
# A folder without one is a mistake in the tree, not an empty test group.
function(kestro_tests_in folder)
  file(GLOB test_sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  if(NOT test_sources)
    message(FATAL_ERROR "kestro_tests_in: no *_test.cpp in ${folder}")
  endif()
  # The programs this configuration builds, as "/name/name/": a test that
  # starts one skips when it is not among them and fails when it is missing
  # though it is (platform/files/testing/built_program.hpp).
  set(built "/")
  foreach(program IN ITEMS KestroEngine pairstat gridfence KestroInterface)
    string(APPEND built "$<$<TARGET_EXISTS:${program}>:${program}/>")
  endforeach()
  foreach(source IN LISTS test_sources)
    get_filename_component(test_name ${source} NAME_WE)
    kestro_add_gtest(${test_name} ${source})
    target_link_libraries(${test_name} PRIVATE ${ARGN})
    target_compile_definitions(${test_name} PRIVATE
      KESTRO_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
      KESTRO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KESTRO_BUILT_PROGRAMS="${built}")
  endforeach()
endfunction()

# A static library of every *.cpp in `folder`.
function(kestro_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  kestro_library_of_sources(${name} ${folder} "${sources}" ${ARGN})
  kestro_layer_folder(${name} ${folder})
endfunction()

# The same over every *.cpp below `folder`, its subfolders included: a
# library whose code is arranged in folders.
function(kestro_library_tree name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  kestro_library_of_sources(${name} ${folder} "${sources}" ${ARGN})
  kestro_layer_folder(${name} ${folder} RECURSIVE)
endfunction()

# A folder without sources is a missing or misnamed folder: the configure
# step stops there rather than make a library of nothing. Every include is
# written as a path from the repository root, which names its component
# ("engine/core/...", "platform/window/...").
function(kestro_library_of_sources name folder sources)
  if(NOT sources)
    message(FATAL_ERROR "${name}: no *.cpp in ${folder}")
  endif()
  add_library(${name} STATIC ${sources})
  kestro_target_defaults(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
