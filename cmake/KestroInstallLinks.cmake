# Run by "cmake --install": a symbolic link in bin/ to each of Kestro's
# programs in their own folder. The link is relative when both folders lie
# under the prefix, so an installed tree still works once moved or packaged.
# Set before: KESTRO_LINK_FOLDER, KESTRO_PROGRAM_FOLDER (each relative to the
# prefix or absolute) and KESTRO_LINKED_PROGRAMS.
foreach(folder IN ITEMS KESTRO_LINK_FOLDER KESTRO_PROGRAM_FOLDER)
  if(NOT IS_ABSOLUTE "${${folder}}")
    set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
  endif()
endforeach()
file(MAKE_DIRECTORY "$ENV{DESTDIR}${KESTRO_LINK_FOLDER}")
foreach(program IN LISTS KESTRO_LINKED_PROGRAMS)
  file(RELATIVE_PATH target "${KESTRO_LINK_FOLDER}" "${KESTRO_PROGRAM_FOLDER}/${program}")
  set(link "$ENV{DESTDIR}${KESTRO_LINK_FOLDER}/${program}")
  message(STATUS "Installing: ${link} -> ${target}")
  file(REMOVE "${link}")
  file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
endforeach()
