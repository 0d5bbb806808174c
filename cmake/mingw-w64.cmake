# SPDX-License-Identifier: MIT
# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64):
#   cmake --toolchain cmake/mingw-w64.cmake -S . -B build-win -DULVAREN_GLYPHS=... -DULVAREN_EPISODE=...
# The programs are linked statically, so they need no DLL but the system's.
# Where Wine is installed, tests and build steps that run a program of this
# build run it through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ULVAREN_MINGW_PREFIX x86_64-w64-mingw32)

# The POSIX thread model: std::thread and std::mutex need it in GCC 12.
find_program(CMAKE_C_COMPILER NAMES ${ULVAREN_MINGW_PREFIX}-gcc-posix ${ULVAREN_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${ULVAREN_MINGW_PREFIX}-g++-posix ${ULVAREN_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ULVAREN_MINGW_PREFIX}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${ULVAREN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ULVAREN_WINE NAMES wine64 wine)
if(ULVAREN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ULVAREN_WINE})
endif()
