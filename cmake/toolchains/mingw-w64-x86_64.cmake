# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler
# (g++-mingw-w64-x86-64-posix):
#   cmake -B build-win --toolchain cmake/toolchains/mingw-w64-x86_64.cmake
# The programs are linked statically and need no DLL beside them. Tests run
# under Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZENK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZENK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENK_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZENK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread go into the programs themselves.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(ZENK_WINE NAMES wine wine64)
if(ZENK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENK_WINE})
endif()
