# Install rules and the Debian package.
#
#   cmake --install build --prefix DIR --strip
#     DIR/bin/zenk (and zenk-par)
#     DIR/share/man/man1/zenk.1.gz (and zenk-par.1.gz beside zenk-par), and
#       every other page of man/ in its section, compressed
#     DIR/share/doc/zenk/copyright, changelog.gz, examples/...
#     DIR/share/bash-completion/completions/zenk and zenk-par (one script)
#     DIR/share/zsh/vendor-completions/_zenk (site-functions/_zenk under a
#       prefix other than /usr), one function for both programs
#     DIR/share/fish/vendor_completions.d/zenk.fish and zenk-par.fish
#
#   cd build && cpack -G DEB
#     a .deb whose files are exactly those above, under /usr.
#
# debian/ builds the same files as a distribution does (dpkg-buildpackage);
# its changelog and copyright are the ones installed here.

# A Windows build packs a ZIP instead (cmake/windows.cmake).
if(WIN32)
  return()
endif()

include(GNUInstallDirs)

set(ZENK_MANUAL_DIR ${PROJECT_SOURCE_DIR}/man)
set(ZENK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ZENK_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/debian)
find_program(ZENK_GZIP gzip REQUIRED)

# Compressed copies of the documents the way Debian keeps them, made when
# the build runs; the same source gives the same bytes.
function(zenk_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DGZIP=${ZENK_GZIP} -DIN=${source} -DOUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/scripts/gzip_file.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/scripts/gzip_file.cmake
    COMMENT "Compressing ${source}")
endfunction()

install(TARGETS zenk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every manual page in man/, by its section (NAME.1, NAME.5). A page named
# after a program of this project goes in with that program only; it may be
# defined by a file that this one is included before, so the pages are
# settled once the whole top-level folder has been read.
file(GLOB zenk_manual_pages CONFIGURE_DEPENDS ${ZENK_MANUAL_DIR}/*.[1-9])
set(zenk_compressed_pages)
foreach(page IN LISTS zenk_manual_pages)
  get_filename_component(name ${page} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/man/${name}.gz)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
  zenk_gzip(${page} ${compressed})
  list(APPEND zenk_compressed_pages ${compressed})
endforeach()
add_custom_target(zenk_manual_pages ALL DEPENDS ${zenk_compressed_pages})

function(zenk_install_manual_pages)
  foreach(page IN LISTS zenk_manual_pages)
    get_filename_component(name ${page} NAME)
    get_filename_component(stem ${page} NAME_WLE)
    string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section ${name})
    if(section STREQUAL "1" AND NOT TARGET ${stem})
      continue()
    endif()
    install(FILES ${CMAKE_BINARY_DIR}/man/${name}.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
endfunction()
cmake_language(DEFER CALL zenk_install_manual_pages)

# Whatever the examples folder holds goes in, read when the install runs;
# the repository's own files there stay out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN ".git*" EXCLUDE)

# The licence in Debian's form and the changelog of a native package.
set(zenk_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
zenk_gzip(${ZENK_DEBIAN_DIR}/changelog ${zenk_changelog})
add_custom_target(zenk_changelog ALL DEPENDS ${zenk_changelog})
install(FILES ${ZENK_DEBIAN_DIR}/copyright ${zenk_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Completion of both programs' commands, options, codes and file names, where
# each shell looks for it: bash loads a script under the name of the command
# being completed; zsh finds the function _zenk on its fpath (Debian's zsh
# has the vendor folder under /usr, the site folder under /usr/local); fish
# loads NAME.fish from its vendor folder. The codes of zenk-par's findings
# come from its table, read again when the table changes.
set(zenk_codes_table ${PROJECT_SOURCE_DIR}/compiler/finding_table.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zenk_codes_table})
file(STRINGS ${zenk_codes_table} zenk_code_lines REGEX "\\.code = \"ZK[0-9]+\"")
# A code may stand twice (a finding and the note that goes with it).
set(ZENK_LINT_CODES)
foreach(line IN LISTS zenk_code_lines)
  string(REGEX MATCH "\"(ZK[0-9]+)\"" code "${line}")
  list(APPEND ZENK_LINT_CODES ${CMAKE_MATCH_1})
endforeach()
list(REMOVE_DUPLICATES ZENK_LINT_CODES)
list(JOIN ZENK_LINT_CODES " " ZENK_LINT_CODES)
set(ZENK_COMPLETION_DIR ${CMAKE_BINARY_DIR}/completion)
configure_file(${ZENK_PACKAGING_DIR}/completion/zenk.bash.in ${ZENK_COMPLETION_DIR}/zenk.bash @ONLY)
configure_file(${ZENK_PACKAGING_DIR}/completion/_zenk.in ${ZENK_COMPLETION_DIR}/_zenk @ONLY)
configure_file(${ZENK_PACKAGING_DIR}/completion/zenk-par.fish.in ${ZENK_COMPLETION_DIR}/zenk-par.fish
               @ONLY)
configure_file(${ZENK_PACKAGING_DIR}/completion/zenk.fish ${ZENK_COMPLETION_DIR}/zenk.fish COPYONLY)
foreach(program zenk zenk-par)
  install(FILES ${ZENK_COMPLETION_DIR}/zenk.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
  install(FILES ${ZENK_COMPLETION_DIR}/${program}.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endforeach()
# The prefix is known only when the install runs (--prefix, cpack's staging
# folder ending in /usr).
install(CODE "
  set(zsh_folder site-functions)
  if(CMAKE_INSTALL_PREFIX MATCHES \"(^|/)usr/?$\")
    set(zsh_folder vendor-completions)
  endif()
  file(INSTALL \"${ZENK_COMPLETION_DIR}/_zenk\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${zsh_folder}\")
")

# Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenk)
set(CPACK_PACKAGE_VENDOR "zenk developers")
set(CPACK_PACKAGE_CONTACT "zenk developers <zenk@packages.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configuration compiler for an SCC packet-radio terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "zenk turns the operator's text configuration SCC.INI and the password file
SCC.PWD into SCC.PAR, the 5688-byte parameter file that the packet-radio
terminal reads. It checks the serial port settings, probes the SCC interface
card at its I/O address and counts its channels, and indexes the terminal's
help file TERMHELP.SCC and checks its cross-references.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The programs go in without their debugging symbols.
set(CPACK_STRIP_FILES TRUE)
# Dependencies are read from the installed program when the tool for it is
# there; without it, the libraries every C++ program of this build needs.
find_program(ZENK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZENK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
# Every entry of the package gets one time: SOURCE_DATE_EPOCH, else the date
# of the newest entry of debian/changelog (package_time.cmake), so that two
# builds of one source give the same .deb, from a clone or from a tarball.
set(CPACK_ZENK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/scripts/package_time.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/scripts/stamp_package.cmake)
include(CPack)
