# The Windows package, from a cross build:
#   cd build-win && cpack -G ZIP
# makes zenk-VERSION-win64.zip: zenk.exe and zenk-par.exe, the examples,
# the README and the two manual pages as plain text with CR LF line ends.
if(NOT WIN32)
  return()
endif()

find_program(ZENK_GROFF groff REQUIRED)
set(zenk_manual_texts)
foreach(page zenk zenk-par)
  set(text ${CMAKE_BINARY_DIR}/${page}.txt)
  add_custom_command(OUTPUT ${text}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${ZENK_GROFF}
            -DPAGE=${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1 -DTEXT=${text}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/manual_text.cmake
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1 ${CMAKE_CURRENT_SOURCE_DIR}/cmake/scripts/manual_text.cmake
    COMMENT "Manual page ${page}.1 as plain text")
  list(APPEND zenk_manual_texts ${text})
endforeach()
add_custom_target(zenk_manual_texts ALL DEPENDS ${zenk_manual_texts})

# Everything the ZIP holds is the component "windows", flat beside the
# programs; other install rules of the build are left out of it.
install(TARGETS zenk zenk-par RUNTIME DESTINATION . COMPONENT windows)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/examples/SCC.INI
              ${CMAKE_CURRENT_SOURCE_DIR}/examples/TERMHELP.SCC
        DESTINATION examples COMPONENT windows)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md ${zenk_manual_texts}
        DESTINATION . COMPONENT windows)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zenk)
set(CPACK_PACKAGE_VENDOR "zenk developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME zenk-${PROJECT_VERSION}-win64)
# The programs go in without their debugging symbols.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};windows;/")
include(CPack)
