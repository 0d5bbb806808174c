# SPDX-License-Identifier: MIT
# Cross-building for 64-bit ARM (Debian's arm64) with g++-aarch64-linux-gnu:
#   cmake --toolchain cmake/aarch64-linux-gnu.cmake -S . -B build-aarch64 -DULVAREN_HEADLESS_ONLY=ON \
#     -DULVAREN_CROSS_SYSROOT=... -DULVAREN_GLYPHS=...
# cross/build-cross.sh aarch64 makes the sysroot and the glyphs and runs this.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ULVAREN_CROSS_TRIPLE aarch64-linux-gnu)
set(ULVAREN_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/CrossLinux.cmake)
