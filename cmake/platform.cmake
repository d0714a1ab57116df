# The two halves of the platform layer. platform/NAME_windows.cpp is the
# Windows half of platform/NAME.cpp: a Windows build takes the first, every
# other build the second. The tests of a half go with it: NAME_test.cpp
# tests the POSIX half, NAME_windows_test.cpp (where there is one) the
# Windows half.
file(GLOB zenk_windows_halves CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/*_windows.cpp)
file(GLOB zenk_windows_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/*_windows_test.cpp)
set(zenk_left_out)
if(WIN32)
  foreach(windows_half IN LISTS zenk_windows_halves)
    string(REGEX REPLACE "_windows\\.cpp$" "" name ${windows_half})
    list(APPEND zenk_left_out ${name}.cpp ${name}_test.cpp)
  endforeach()
else()
  list(APPEND zenk_left_out ${zenk_windows_halves} ${zenk_windows_tests})
endif()

get_target_property(zenk_core_sources zenk_core SOURCES)
list(REMOVE_ITEM zenk_core_sources ${zenk_left_out})
set_property(TARGET zenk_core PROPERTY SOURCES ${zenk_core_sources})
if(DEFINED ZENK_TEST_SOURCES)
  list(REMOVE_ITEM ZENK_TEST_SOURCES ${zenk_left_out})
endif()

if(WIN32)
  target_link_libraries(zenk_core PUBLIC advapi32)
endif()

# The end-to-end tests in tests/ and partool/par_tool_test.cpp start the
# built programs through a POSIX shell and look at what POSIX systems alone
# have (terminals, signals, file modes, links, FIFOs); a Windows build leaves
# them out, and tests/windows_compare.sh holds the Windows programs against
# the Linux ones instead.
function(zenk_leave_out_posix_end_to_end_tests)
  get_property(targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    set(kept ${sources})
    list(FILTER kept EXCLUDE REGEX "/tests/(.*_e2e_test|end_to_end_test)\\.cpp$")
    list(FILTER kept EXCLUDE REGEX "/partool/par_tool_test\\.cpp$")
    if(NOT kept STREQUAL sources)
      set_property(TARGET ${target} PROPERTY SOURCES ${kept})
    endif()
  endforeach()
endfunction()
if(WIN32)
  cmake_language(DEFER CALL zenk_leave_out_posix_end_to_end_tests)
endif()
