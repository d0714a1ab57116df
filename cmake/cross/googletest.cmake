# GoogleTest for a cross build to Windows: built from Debian's source package
# with the same compiler as the programs, and handed to find_package(GTest)
# as if it were installed. Included before the tests are defined.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND ZENK_TESTS) OR TARGET GTest::gtest)
  return()
endif()

set(ZENK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
if(NOT EXISTS ${ZENK_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found at ${ZENK_GOOGLETEST_SOURCE} "
                      "(Debian package googletest), or configure with -DZENK_TESTS=OFF")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZENK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

# The test programs are Windows programs: their tests are listed when CTest
# runs them (under Wine), never while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

set(zenk_gtest_config ${CMAKE_BINARY_DIR}/googletest-config)
file(WRITE ${zenk_gtest_config}/GTestConfig.cmake
     "# The targets come from the source build above.\nset(GTest_FOUND TRUE)\n")
set(GTest_DIR ${zenk_gtest_config} CACHE PATH "" FORCE)
