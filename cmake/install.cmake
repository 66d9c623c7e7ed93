# What `cmake --install` puts in place, and the packages `cpack` makes of
# it: on Linux a .tar.gz and a .deb, for Windows a .zip.
set(man_page ${PROJECT_BINARY_DIR}/man/cos_series.1)

# TARGET makes FILE.gz as Debian's policy wants it: the best compression,
# and no name or time in its header, so that a rebuild gives its bytes.
function(cos_series_gzip file target)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND ${COS_SERIES_GZIP} -9nkf ${file}
    DEPENDS ${file}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()

if(NOT WIN32)
  set(bin_dir ${CMAKE_INSTALL_BINDIR})
  # The documents' folder bears the package's name, which for Debian has
  # no '_'; a CMAKE_INSTALL_DOCDIR given at configure time wins.
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/cos-series)
  if(NOT "$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
    set(doc_dir ${CMAKE_INSTALL_DOCDIR})
  endif()
  find_program(COS_SERIES_GZIP gzip REQUIRED)
  cos_series_gzip(${man_page} cos_series_man_gz)
  install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(readme README)
  set(news NEWS.md)
  set(license LICENSE)
  set(text_dir ${PROJECT_SOURCE_DIR})
else()
  # A folder to unpack anywhere: the program beside its documents, the
  # manual as plain text where groff can render it.
  set(bin_dir .)
  set(doc_dir .)
  set(readme README.txt)
  set(news NEWS.txt)
  set(license LICENSE.txt)
  # The texts with the line ends of Windows.
  include(${CMAKE_CURRENT_LIST_DIR}/crlf.cmake)
  set(text_dir ${PROJECT_BINARY_DIR}/package/crlf)
  foreach(text NEWS.md LICENSE examples/cos_input.dat)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${text})
    cos_series_crlf(${PROJECT_SOURCE_DIR}/${text} ${text_dir}/${text})
  endforeach()
  find_program(COS_SERIES_GROFF groff)
  if(COS_SERIES_GROFF)
    set(man_text ${PROJECT_BINARY_DIR}/man/cos_series.txt)
    add_custom_command(OUTPUT ${man_text}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${COS_SERIES_GROFF} -DPAGE=${man_page} -DTEXT=${man_text}
        -P ${CMAKE_CURRENT_LIST_DIR}/render_man.cmake
      DEPENDS ${man_page} ${CMAKE_CURRENT_LIST_DIR}/render_man.cmake ${CMAKE_CURRENT_LIST_DIR}/crlf.cmake
      VERBATIM)
    add_custom_target(cos_series_manual ALL DEPENDS ${man_text})
    install(FILES ${man_text} DESTINATION ${doc_dir})
  else()
    message(STATUS "No groff: the manual goes in the package as its source, cos_series.1")
    cos_series_crlf(${man_page} ${text_dir}/cos_series.1)
    install(FILES ${text_dir}/cos_series.1 DESTINATION ${doc_dir})
  endif()
endif()
# The packages' README: the users' part of README.md, as plain text.
set(readme_file ${PROJECT_BINARY_DIR}/package/README)
add_custom_command(OUTPUT ${readme_file}
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/README.md -DOUT=${readme_file} -DCRLF=${WIN32}
    -P ${CMAKE_CURRENT_LIST_DIR}/readme.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/readme.cmake
    ${CMAKE_CURRENT_LIST_DIR}/crlf.cmake
  VERBATIM)
add_custom_target(cos_series_readme ALL DEPENDS ${readme_file})
install(TARGETS cos_series RUNTIME DESTINATION ${bin_dir})
# The compilers' names and versions, which the startup files bring in
# .comment even where the program's own objects leave it out, are of no
# use to the program: the installed one has no such section (as Debian's
# own packages, which lintian checks for it).
if(NOT WIN32)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "No objcopy: the installed program would keep its .comment section")
  endif()
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${bin_dir}/cos_series\" COMMAND_ERROR_IS_FATAL ANY)")
endif()
install(FILES ${readme_file} DESTINATION ${doc_dir} RENAME ${readme})
install(FILES ${text_dir}/NEWS.md DESTINATION ${doc_dir} RENAME ${news})
# The .deb carries the licence in its copyright file instead.
install(FILES ${text_dir}/LICENSE DESTINATION ${doc_dir} RENAME ${license} COMPONENT license)
install(FILES ${text_dir}/examples/cos_input.dat DESTINATION ${doc_dir}/examples)

# CPack's settings are global to the build tree: a parent's own.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
# A release is its version in project() and its note in NEWS.md.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS NEWS.md)
string(REPLACE "." "\\." version_re "${PROJECT_VERSION}")
file(STRINGS NEWS.md news_entry REGEX "^## ${version_re}$")
if(NOT news_entry)
  message(FATAL_ERROR "NEWS.md has no entry \"## ${PROJECT_VERSION}\" for the version in project()")
endif()
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_VENDOR "cos_series maintainers")
set(CPACK_PACKAGE_CONTACT "cos_series maintainers <maintainers@users.noreply.c-seed-f6a46ff6.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "cos_series reads the cases in cos_input.dat in the working directory
and writes one line per case to cos_output.dat: a partial sum of the
cosine's Maclaurin series in IEEE 754 double precision, of a given
length, or lengthened until two sums differ by more than a tolerance,
with a trace of that search on standard output. Every byte of both
outputs is fixed, and a case file is read exactly or refused with a
message that names the line.")
set(CPACK_STRIP_FILES ON)
# The same sources give the same packages, byte for byte: every file
# carries the source date, the folders have the same modes whatever the
# umask, the archives' entries are sorted, and a .sha256 lies beside each
# package.
set(CPACK_COS_SERIES_EPOCH ${COS_SERIES_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/package/cpack_project.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/repack.cmake)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  # The archive's name says which processor its program is for:
  # cos_series-VERSION-Linux-x86_64.tar.gz (the .zip's win32 says it).
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
  # The .deb's dependencies come from dpkg-shlibdeps (Debian's dpkg-dev).
  set(CPACK_GENERATOR TGZ)
  find_program(COS_SERIES_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(COS_SERIES_DPKG_SHLIBDEPS)
    list(APPEND CPACK_GENERATOR DEB)
    # A cross build's .deb is for its target: the architecture's Debian
    # name, from the compiler's multiarch triplet (aarch64-linux-gnu:
    # arm64), not the build machine's, which cpack would take.
    # dpkg-shlibdeps then takes the C library's symbols from Debian's own
    # package of that architecture (libc6:arm64), as a Debian cross build.
    if(CMAKE_CROSSCOMPILING)
      find_program(COS_SERIES_DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
      execute_process(COMMAND ${COS_SERIES_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
        OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
  else()
    message(STATUS "No dpkg-shlibdeps: cpack makes no .deb")
  endif()
endif()

# A Debian package name has no '_'. The revision, 1, makes it a package
# of an upstream release, whose changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_NAME cos-series)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The archives take what `cmake --install` puts in place, the licence
# too. The .deb takes the components it names instead, all in one file:
# for the licence what Debian's policy asks, a copyright file in the
# machine-readable format, and the packaging's changelog, dated by the
# source date.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
if(NOT WIN32)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
  file(READ LICENSE license)
  if(NOT license MATCHES "^Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE does not start with its copyright line")
  endif()
  set(license_holder "${CMAKE_MATCH_1}")
  string(REPLACE "\n\n" "\n.\n" license_text " ${CMAKE_MATCH_2}")
  string(REPLACE "\n" "\n " license_text "${license_text}")
  configure_file(package/copyright.in package/copyright @ONLY)
  configure_file(package/changelog.Debian.in package/changelog.Debian @ONLY)
  cos_series_gzip(${PROJECT_BINARY_DIR}/package/changelog.Debian cos_series_changelog_gz)
  install(FILES ${PROJECT_BINARY_DIR}/package/copyright ${PROJECT_BINARY_DIR}/package/changelog.Debian.gz
    DESTINATION ${doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES package/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    RENAME cos-series COMPONENT debian EXCLUDE_FROM_ALL)
endif()

include(CPack)
