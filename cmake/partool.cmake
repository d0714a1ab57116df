# zenk-par: shows, decompiles, compares and checks parameter files.
set(zenk_par_skip "/partool/(ini_manual_)?main\\.cpp$")
if(EMSCRIPTEN)
  # The page serves no editor: the language server stays out of its core,
  # and web/core/lsp_absent.cpp says so.
  set(zenk_par_skip "/partool/((ini_manual_)?main|lsp_[a-z]+)\\.cpp$")
endif()
zenk_collect_sources(ZENK_PAR_SOURCES ZENK_PAR_TEST_SOURCES "${zenk_par_skip}" partool)

add_library(zenk_par_core STATIC ${ZENK_PAR_SOURCES})
target_link_libraries(zenk_par_core PUBLIC zenk_core PRIVATE nlohmann_json::nlohmann_json)

# The browser build takes the library alone (cmake/web.cmake).
if(EMSCRIPTEN)
  return()
endif()

add_executable(zenk-par ${CMAKE_CURRENT_SOURCE_DIR}/partool/main.cpp)
target_link_libraries(zenk-par PRIVATE zenk_par_core)
install(TARGETS zenk-par RUNTIME DESTINATION bin)

# Writes man/scc.ini.5 from the keyword table; not installed.
add_executable(zenk-manual EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/partool/ini_manual_main.cpp)
target_link_libraries(zenk-manual PRIVATE zenk_par_core)

# Its tests go into the one test program.
if(TARGET zenk_tests AND GTest_FOUND)
  target_sources(zenk_tests PRIVATE ${ZENK_PAR_TEST_SOURCES})
  target_link_libraries(zenk_tests PRIVATE zenk_par_core nlohmann_json::nlohmann_json)
  target_compile_definitions(zenk_tests PRIVATE ZENK_PAR_BINARY="$<TARGET_FILE:zenk-par>")
  add_dependencies(zenk_tests zenk-par)
endif()
