# SPDX-License-Identifier: MIT
# Cross-building for 32-bit ARM with hardware floating point with g++-arm-linux-gnueabihf:
#   cmake --toolchain cmake/arm-linux-gnueabihf.cmake -S . -B build-armhf -DULVAREN_HEADLESS_ONLY=ON \
#     -DULVAREN_CROSS_SYSROOT=... -DULVAREN_GLYPHS=...
# cross/build-cross.sh armhf makes the sysroot and the glyphs and runs this.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ULVAREN_CROSS_TRIPLE arm-linux-gnueabihf)
set(ULVAREN_QEMU_ARCH arm)
include(${CMAKE_CURRENT_LIST_DIR}/CrossLinux.cmake)
