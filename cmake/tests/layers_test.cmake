# The layer check against small projects: an include of a library that is not
# linked, an include that is not a path from the root, and two folders of one
# library that include each other are refused; the same project with the
# link declared is accepted. Run with -DKESTRO_SOURCE_DIR=... -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})

# Writes a project into `folder` whose library "user" includes `include`,
# linking `links`; the tree library "tree" has folders one/ and two/.
function(write_project folder include links treeInclude)
  file(WRITE ${folder}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\n"
    "project(Layers LANGUAGES CXX)\n"
    "include(${KESTRO_SOURCE_DIR}/cmake/KestroLayers.cmake)\n"
    "add_library(base STATIC base/base.cpp)\n"
    "kestro_layer_folder(base \${PROJECT_SOURCE_DIR}/base)\n"
    "add_library(user STATIC user/user.cpp)\n"
    "target_link_libraries(user PUBLIC ${links})\n"
    "kestro_layer_folder(user \${PROJECT_SOURCE_DIR}/user)\n"
    "add_library(tree STATIC tree/one/one.cpp tree/two/two.cpp)\n"
    "kestro_layer_folder(tree \${PROJECT_SOURCE_DIR}/tree RECURSIVE)\n"
    "kestro_check_layers()\n")
  file(WRITE ${folder}/base/base.hpp "#pragma once\n")
  file(WRITE ${folder}/base/base.cpp "#include \"base/base.hpp\"\n")
  file(WRITE ${folder}/user/user.cpp "#include \"${include}\"\n")
  file(WRITE ${folder}/tree/one/one.hpp "#pragma once\n")
  file(WRITE ${folder}/tree/one/one.cpp "#include \"tree/one/one.hpp\"\n#include \"tree/two/two.hpp\"\n")
  file(WRITE ${folder}/tree/two/two.hpp "#pragma once\n")
  file(WRITE ${folder}/tree/two/two.cpp "#include \"${treeInclude}\"\n")
endfunction()

# Configures the project in `name`; `expected` is "" for success or a text
# the refusal must contain.
function(expect name include links treeInclude expected)
  set(folder ${WORK_DIR}/${name})
  write_project(${folder} "${include}" "${links}" "${treeInclude}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${folder} -B ${folder}/build -G Ninja
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${name}: refused, but every include is declared:\n${output}")
    endif()
  else()
    if(result EQUAL 0)
      message(FATAL_ERROR "${name}: accepted; expected a refusal with \"${expected}\"")
    endif()
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: refused without \"${expected}\":\n${output}")
    endif()
  endif()
endfunction()

expect(declared "base/base.hpp" base "tree/two/two.hpp" "")
expect(undeclared "base/base.hpp" "" "tree/two/two.hpp"
  "user/user.cpp (user): \"base/base.hpp\" is in base, which user does not link")
expect(not_from_root "base.hpp" base "tree/two/two.hpp"
  "user/user.cpp: \"base.hpp\" is not a path from the repository root")
expect(folder_cycle "base/base.hpp" base "tree/one/one.hpp"
  "tree/one includes itself through other folders of tree")
file(REMOVE_RECURSE ${WORK_DIR})
