# zenk-par: shows, decompiles, compares and checks parameter files.
zenk_collect_sources(ZENK_PAR_SOURCES ZENK_PAR_TEST_SOURCES "/partool/main\\.cpp$"
                     partool)

add_library(zenk_par_core STATIC ${ZENK_PAR_SOURCES})
target_link_libraries(zenk_par_core PUBLIC zenk_core)

add_executable(zenk-par ${CMAKE_CURRENT_SOURCE_DIR}/partool/main.cpp)
target_link_libraries(zenk-par PRIVATE zenk_par_core)
install(TARGETS zenk-par RUNTIME DESTINATION bin)

if(ZENK_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(zenk_par_tests ${ZENK_PAR_TEST_SOURCES})
  target_link_libraries(zenk_par_tests PRIVATE zenk_par_core GTest::gtest GTest::gtest_main)
  target_compile_definitions(zenk_par_tests PRIVATE
    ZENK_PAR_BINARY="$<TARGET_FILE:zenk-par>"
    ZENK_BINARY="$<TARGET_FILE:zenk>"
    ZENK_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  add_dependencies(zenk_par_tests zenk-par zenk)
  gtest_discover_tests(zenk_par_tests DISCOVERY_TIMEOUT 60)
endif()
