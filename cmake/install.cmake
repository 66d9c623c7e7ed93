# What `cmake --install` puts in place, and the packages `cpack` makes of
# it: on Linux a .tar.gz and a .deb, for Windows a .zip.
install(TARGETS cos_series RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/man/cos_series.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/cos_input.dat DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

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
set(CPACK_GENERATOR TGZ DEB)

# A Debian package name has no '_'.
set(CPACK_DEBIAN_PACKAGE_NAME cos-series)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
