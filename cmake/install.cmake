# Install rules and the Debian package.
#
#   cmake --install build --prefix DIR
#     DIR/bin/zenk
#     DIR/share/man/man1/zenk.1 (and zenk-par.1 beside zenk-par)
#     DIR/share/doc/zenk/examples/...
#
#   cd build && cpack -G DEB
#     a .deb whose files are exactly those above, under /usr.

# A Windows build packs a ZIP instead (cmake/windows.cmake).
if(WIN32)
  return()
endif()

include(GNUInstallDirs)

set(ZENK_MANUAL_DIR ${PROJECT_SOURCE_DIR}/man)

install(TARGETS zenk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZENK_MANUAL_DIR}/zenk.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The file formats: every section-5 page in man/.
file(GLOB ZENK_FORMAT_PAGES CONFIGURE_DEPENDS ${ZENK_MANUAL_DIR}/*.5)
install(FILES ${ZENK_FORMAT_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)

# Whatever the examples folder holds goes in, read when the install runs.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The manual of zenk-par belongs beside the program, which is defined by a
# file that this one may be included before; decide once the whole top-level
# folder has been read.
function(zenk_install_partool_manual)
  if(TARGET zenk-par AND EXISTS ${ZENK_MANUAL_DIR}/zenk-par.1)
    install(FILES ${ZENK_MANUAL_DIR}/zenk-par.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
cmake_language(DEFER CALL zenk_install_partool_manual)

# Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zenk)
set(CPACK_PACKAGE_VENDOR "zenk developers")
set(CPACK_PACKAGE_CONTACT "zenk developers <zenk@localhost>")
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
# Dependencies are read from the installed program when the tool for it is
# there; without it, the libraries every C++ program of this build needs.
find_program(ZENK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZENK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)
