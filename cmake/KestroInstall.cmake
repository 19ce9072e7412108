# Installing Kestro: the four programs side by side in a program folder of
# their own, with symbolic links in bin/ to start them by name. The front end
# starts the other programs, and the outside converter "convert", only from
# the folder it runs from; that must not be the shared bin/, where unrelated
# programs of those names live.
set(KESTRO_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/kestro CACHE STRING
    "Folder of Kestro's programs, relative to the installation prefix")

set(installed_programs "")
foreach(program IN ITEMS KestroEngine pairstat gridfence KestroInterface)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${KESTRO_INSTALL_PROGRAMDIR})
    list(APPEND installed_programs ${program})
  endif()
endforeach()

# The links are made when installing, when the prefix is known.
install(CODE "
  set(KESTRO_LINK_FOLDER \"${CMAKE_INSTALL_BINDIR}\")
  set(KESTRO_PROGRAM_FOLDER \"${KESTRO_INSTALL_PROGRAMDIR}\")
  set(KESTRO_LINKED_PROGRAMS \"${installed_programs}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KestroInstallLinks.cmake)
