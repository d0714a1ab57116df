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
