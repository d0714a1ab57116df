# The two halves of the platform layer. platform/NAME_windows.cpp is the
# Windows half of platform/NAME.cpp: a Windows build takes the first, every
# other build the second. Tests follow the same rule (NAME_windows_test.cpp
# beside NAME_test.cpp, either may be missing).
file(GLOB zenk_windows_halves CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/*_windows.cpp
                                                  ${CMAKE_CURRENT_SOURCE_DIR}/platform/*_windows_test.cpp)
set(zenk_left_out)
foreach(windows_half IN LISTS zenk_windows_halves)
  if(WIN32)
    string(REPLACE "_windows.cpp" ".cpp" posix_half ${windows_half})
    string(REPLACE "_windows_test.cpp" "_test.cpp" posix_half ${posix_half})
    list(APPEND zenk_left_out ${posix_half})
  else()
    list(APPEND zenk_left_out ${windows_half})
  endif()
endforeach()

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
# built programs through a POSIX shell and look at what only POSIX systems have (terminals, signals, file
# modes, links); a Windows build leaves them out, and tests/windows_compare.sh
# holds the Windows programs against the Linux ones instead.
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
