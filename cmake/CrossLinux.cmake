# SPDX-License-Identifier: MIT
# Cross-building for Linux on another processor with Debian's cross
# compilers (g++-TRIPLE), included by the toolchain file of each processor.
# The programs run under qemu-user, so ctest and the build's own steps run
# them as they do natively. Libraries that the cross compiler does not bring
# (libpng, GoogleTest) are looked for in -DULVAREN_CROSS_SYSROOT=DIR, a folder
# with the processor's Debian packages unpacked in it (cross/make-sysroot.sh).
# Without a window system for the processor, configure with
# -DULVAREN_HEADLESS_ONLY=ON.
set(CMAKE_SYSTEM_NAME Linux)

find_program(CMAKE_C_COMPILER NAMES ${ULVAREN_CROSS_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${ULVAREN_CROSS_TRIPLE}-g++ REQUIRED)

# The toolchain file is read again for each compiler check, which needs the
# sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ULVAREN_CROSS_SYSROOT)
set(CMAKE_FIND_ROOT_PATH /usr/${ULVAREN_CROSS_TRIPLE} ${ULVAREN_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ULVAREN_QEMU NAMES qemu-${ULVAREN_QEMU_ARCH})
if(ULVAREN_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ULVAREN_QEMU} -L /usr/${ULVAREN_CROSS_TRIPLE})
endif()
