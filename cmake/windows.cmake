# The Windows package, from a cross build:
#   cd build-win && cpack -G ZIP
# makes zenk-VERSION-win64.zip: zenk.exe and zenk-par.exe with their version
# resources and manifests, README.txt for the operator, LICENSE.txt, every
# manual page of man/ as plain text with the Windows facts, and the examples,
# all text with CR LF line ends.
if(NOT WIN32)
  return()
endif()

enable_language(RC)
set(ZENK_WINDOWS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows)

# Version resource and manifest of each program: the version shown in the
# file's properties is the project's; the manifest names the Windows
# versions the programs are made for and lets them take long paths.
set(zenk_description_zenk "zenk configuration compiler for the SCC packet-radio terminal")
set(zenk_description_zenk-par "zenk-par parameter file tool for the SCC packet-radio terminal")
foreach(program zenk zenk-par)
  set(ZENK_RC_NAME ${program})
  set(ZENK_RC_DESCRIPTION ${zenk_description_${program}})
  set(ZENK_RC_MANIFEST ${program}.manifest)
  configure_file(${ZENK_WINDOWS_DIR}/program.manifest.in ${CMAKE_BINARY_DIR}/${program}.manifest @ONLY)
  configure_file(${ZENK_WINDOWS_DIR}/program.rc.in ${CMAKE_BINARY_DIR}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/${program}.rc)
  set_property(SOURCE ${CMAKE_BINARY_DIR}/${program}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${CMAKE_BINARY_DIR}/${program}.manifest)
  # No link time in the program's header: the same sources give the same
  # bytes.
  target_link_options(${program} PRIVATE -Wl,--no-insert-timestamp)
endforeach()

find_program(ZENK_GROFF groff REQUIRED)

# Every manual page of man/ as plain text, rendered with the register W set
# so that the pages give the Windows facts in place of the Linux ones.
file(GLOB zenk_manual_pages CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/man/*.[1-9])
set(zenk_windows_texts)
foreach(page IN LISTS zenk_manual_pages)
  get_filename_component(stem ${page} NAME_WLE)
  get_filename_component(name ${page} NAME)
  # The page of a program goes in with the program only. A page is named
  # after what it describes: zenk.txt, scc.ini.txt.
  if(name MATCHES "\\.1$" AND NOT TARGET ${stem})
    continue()
  endif()
  set(text ${CMAKE_BINARY_DIR}/${stem}.txt)
  add_custom_command(OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${ZENK_GROFF} -DPAGE=${page} -DTEXT=${text}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/manual_text.cmake
    DEPENDS ${page} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/manual_text.cmake
    COMMENT "Manual page ${name} as plain text")
  list(APPEND zenk_windows_texts ${text})
endforeach()

# The operator's documents and the examples with CR LF line ends.
set(zenk_windows_crlf
    "${ZENK_WINDOWS_DIR}/README.txt|README.txt"
    "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE|LICENSE.txt"
    "${CMAKE_CURRENT_SOURCE_DIR}/examples/SCC.INI|examples/SCC.INI")
set(zenk_windows_documents)
foreach(pair IN LISTS zenk_windows_crlf)
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  set(to ${CMAKE_BINARY_DIR}/zip/${to})
  add_custom_command(OUTPUT ${to}
    COMMAND ${CMAKE_COMMAND} -DIN=${from} -DOUT=${to}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/crlf_file.cmake
    DEPENDS ${from} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/crlf_file.cmake
    COMMENT "CR LF line ends for ${to}")
  list(APPEND zenk_windows_documents ${to})
endforeach()
add_custom_target(zenk_windows_documents ALL DEPENDS ${zenk_windows_texts} ${zenk_windows_documents})

# Everything the ZIP holds is the component "windows", flat beside the
# programs; other install rules of the build are left out of it.
install(TARGETS zenk zenk-par RUNTIME DESTINATION . COMPONENT windows)
install(FILES ${CMAKE_BINARY_DIR}/zip/examples/SCC.INI
              ${CMAKE_CURRENT_SOURCE_DIR}/examples/TERMHELP.SCC
        DESTINATION examples COMPONENT windows)
install(FILES ${CMAKE_BINARY_DIR}/zip/README.txt ${CMAKE_BINARY_DIR}/zip/LICENSE.txt
              ${zenk_windows_texts}
        DESTINATION . COMPONENT windows)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zenk)
set(CPACK_PACKAGE_VENDOR "zenk developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME zenk-${PROJECT_VERSION}-win64)
# The programs go in without their debugging symbols.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};windows;/")
# One time for the package, SOURCE_DATE_EPOCH or else the date of the newest
# entry of debian/changelog, set before the programs are stripped: the strip
# writes it into their headers (the link leaves the time stamp 0, the strip
# would put in its own time). Every entry of the ZIP gets it too, so that two
# builds of one source give the same ZIP.
set(CPACK_ZENK_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/package_time.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/stamp_package.cmake)
include(CPack)
