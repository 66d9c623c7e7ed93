# What `cmake --install` puts in place, and the packages `cpack` makes of
# it: on Linux a .tar.gz and a .deb, for Windows a .zip.
set(man_page ${PROJECT_BINARY_DIR}/man/cos_series.1)
if(NOT WIN32)
  set(bin_dir ${CMAKE_INSTALL_BINDIR})
  set(doc_dir ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  # A folder to unpack anywhere: the program beside its documents, the
  # manual as plain text where groff can render it.
  set(bin_dir .)
  set(doc_dir .)
  find_program(COS_SERIES_GROFF groff)
  if(COS_SERIES_GROFF)
    set(man_text ${PROJECT_BINARY_DIR}/man/cos_series.txt)
    add_custom_command(OUTPUT ${man_text}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${COS_SERIES_GROFF} -DPAGE=${man_page} -DTEXT=${man_text}
        -P ${CMAKE_CURRENT_LIST_DIR}/render_man.cmake
      DEPENDS ${man_page} ${CMAKE_CURRENT_LIST_DIR}/render_man.cmake
      VERBATIM)
    add_custom_target(cos_series_manual ALL DEPENDS ${man_text})
    install(FILES ${man_text} DESTINATION ${doc_dir})
  else()
    message(STATUS "No groff: the manual goes in the package as its source, cos_series.1")
    install(FILES ${man_page} DESTINATION ${doc_dir})
  endif()
endif()
install(TARGETS cos_series RUNTIME DESTINATION ${bin_dir})
install(FILES README.md DESTINATION ${doc_dir})
if(NOT WIN32)
  install(FILES LICENSE DESTINATION ${doc_dir})
else()
  install(FILES LICENSE DESTINATION ${doc_dir} RENAME LICENSE.txt)
endif()
install(FILES examples/cos_input.dat DESTINATION ${doc_dir}/examples)

# CPack's settings are global to the build tree: a parent's own.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_VENDOR "cos_series maintainers")
set(CPACK_PACKAGE_CONTACT "cos_series maintainers <maintainers@users.noreply.c-seed-f6a46ff6.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "cos_series reads the cases in cos_input.dat in the working
directory and writes one line per case to cos_output.dat: a partial sum
of the cosine's Maclaurin series in IEEE 754 double precision, of a
given length or up to a tolerance.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  # The .deb's dependencies come from dpkg-shlibdeps (Debian's dpkg-dev).
  set(CPACK_GENERATOR TGZ)
  find_program(COS_SERIES_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(COS_SERIES_DPKG_SHLIBDEPS)
    list(APPEND CPACK_GENERATOR DEB)
  else()
    message(STATUS "No dpkg-shlibdeps: cpack makes no .deb")
  endif()
endif()

# A Debian package name has no '_'.
set(CPACK_DEBIAN_PACKAGE_NAME cos-series)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
