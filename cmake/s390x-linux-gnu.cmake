# SPDX-License-Identifier: MIT
# Cross-building for big-endian 64-bit (IBM Z) with g++-s390x-linux-gnu:
#   cmake --toolchain cmake/s390x-linux-gnu.cmake -S . -B build-s390x -DULVAREN_HEADLESS_ONLY=ON \
#     -DULVAREN_CROSS_SYSROOT=... -DULVAREN_GLYPHS=...
# cross/build-cross.sh s390x makes the sysroot and the glyphs and runs this.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ULVAREN_CROSS_TRIPLE s390x-linux-gnu)
set(ULVAREN_QEMU_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/CrossLinux.cmake)
