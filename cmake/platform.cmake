# The two halves of the platform layer. platform/NAME_windows.cpp is the
# Windows half of platform/NAME.cpp: a Windows build takes the first, every
# other build the second. The tests of a half go with it: NAME_test.cpp
# tests the POSIX half, NAME_windows_test.cpp (where there is one) the
# Windows half.
file(GLOB zenk_windows_halves CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/*_windows.cpp)
file(GLOB zenk_windows_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/*_windows_test.cpp)
set(ZENK_LEFT_OUT)
if(WIN32)
  foreach(windows_half IN LISTS zenk_windows_halves)
    string(REGEX REPLACE "_windows\\.cpp$" "" name ${windows_half})
    list(APPEND ZENK_LEFT_OUT ${name}.cpp ${name}_test.cpp)
  endforeach()
  target_link_libraries(zenk_core PUBLIC advapi32)
else()
  list(APPEND ZENK_LEFT_OUT ${zenk_windows_halves} ${zenk_windows_tests})
endif()

# The end-to-end tests in tests/ and partool/par_tool_test.cpp start the
# built programs through a POSIX shell and look at what POSIX systems alone
# have (terminals, signals, file modes, links, FIFOs); a Windows build leaves
# them out, and tests/windows_compare.sh holds the Windows programs against
# the Linux ones instead.
set(ZENK_POSIX_ONLY_TESTS "/tests/(.*_e2e_test|end_to_end_test)\\.cpp$|/partool/par_tool_test\\.cpp$")

# Applied to every target once the whole top-level folder has been read, so
# that it holds whatever collects the sources.
function(zenk_leave_out_other_platform)
  get_property(targets DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    set(kept ${sources})
    if(ZENK_LEFT_OUT)
      list(REMOVE_ITEM kept ${ZENK_LEFT_OUT})
    endif()
    if(WIN32)
      list(FILTER kept EXCLUDE REGEX "${ZENK_POSIX_ONLY_TESTS}")
    endif()
    if(NOT kept STREQUAL sources)
      set_property(TARGET ${target} PROPERTY SOURCES ${kept})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL zenk_leave_out_other_platform)
