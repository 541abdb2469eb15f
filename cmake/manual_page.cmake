# glix_manual_page(PAGE SECTION [OPTIONAL]): the manual page PAGE, beside the calling
# CMakeLists.txt, compressed as Debian wants it and man reads it everywhere (-n leaves the
# name and time out of the header, so the same page gives the same bytes), and installed in
# man section SECTION. It is made with everything; OPTIONAL installs it only where it was
# made, so that a build of glix alone (scripts/play's) installs without the other pages.
function(glix_manual_page page section)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${page} ${page}
    COMMAND gzip -9nf ${page}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${page}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  add_custom_target(glix_manual_${page} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} ${ARGN})
endfunction()
