# The platform layer's halves, each listed by name. A half is named after the
# platform it serves: NAME_linux.cpp (Linux-only calls), NAME_posix.cpp (any
# POSIX system), NAME_windows.cpp; the code both share has no suffix and is
# collected with the rest of platform/. The tests of a half carry its suffix.
# CMakeLists.txt includes this file before it builds zenk_core.
set(zenk_halves_linux
  platform/byte_streams_posix.cpp
  platform/direct_ports_linux.cpp
  platform/environment_posix.cpp
  platform/process_linux.cpp
  platform/real_console_posix.cpp
  platform/real_file_system_linux.cpp
  platform/resident_memory_posix.cpp
  platform/shell_posix.cpp
  platform/speaker_linux.cpp)
set(zenk_half_tests_linux
  platform/process_linux_test.cpp
  platform/real_file_system_linux_test.cpp
  platform/speaker_linux_test.cpp)

set(zenk_halves_windows
  platform/byte_streams_windows.cpp
  platform/direct_ports_windows.cpp
  platform/environment_windows.cpp
  platform/process_windows.cpp
  platform/real_console_windows.cpp
  platform/real_file_system_windows.cpp
  platform/resident_memory_windows.cpp
  platform/shell_windows.cpp
  platform/speaker_windows.cpp)
set(zenk_half_tests_windows
  platform/process_windows_test.cpp
  platform/real_console_windows_test.cpp
  platform/real_file_system_windows_test.cpp)

# The browser: files in a folder in memory, the console collected for the
# page, no ports, speaker or resident memory. Emscripten's environment is the
# module's own, in memory, so the POSIX half serves.
set(zenk_halves_web
  platform/byte_streams_web.cpp
  platform/direct_ports_web.cpp
  platform/environment_posix.cpp
  platform/process_web.cpp
  platform/real_console_web.cpp
  platform/real_file_system_web.cpp
  platform/resident_memory_web.cpp
  platform/shell_web.cpp
  platform/speaker_web.cpp
  platform/web_session_web.cpp)
set(zenk_half_tests_web)

if(EMSCRIPTEN)
  set(ZENK_PLATFORM web)
elseif(WIN32)
  set(ZENK_PLATFORM windows)
else()
  set(ZENK_PLATFORM linux)
endif()
list(TRANSFORM zenk_halves_${ZENK_PLATFORM} PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/
     OUTPUT_VARIABLE ZENK_PLATFORM_SOURCES)
list(TRANSFORM zenk_half_tests_${ZENK_PLATFORM} PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/
     OUTPUT_VARIABLE ZENK_PLATFORM_TESTS)

# What zenk_collect_sources leaves to the lists above.
set(ZENK_HALF_PATTERN "_(linux|posix|windows|web)(_test)?\\.cpp$")

# The end-to-end tests in tests/ and partool/par_tool_test.cpp start the
# built programs through a POSIX shell and look at what POSIX systems alone
# have (terminals, signals, file modes, links, FIFOs); a Windows build leaves
# them out, and tests/windows_compare.sh holds the Windows programs against
# the Linux ones instead.
if(WIN32)
  set(ZENK_POSIX_ONLY_TESTS "/tests/(.*_e2e_test|end_to_end_test)\\.cpp$|/partool/par_tool_test\\.cpp$")
else()
  set(ZENK_POSIX_ONLY_TESTS "^$")
endif()
