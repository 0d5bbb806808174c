# SPDX-License-Identifier: MIT
# Cross-building for 32-bit x86 (Debian's i386) with g++-i686-linux-gnu:
#   cmake --toolchain cmake/i686-linux-gnu.cmake -S . -B build-i686 -DULVAREN_HEADLESS_ONLY=ON \
#     -DULVAREN_CROSS_SYSROOT=... -DULVAREN_GLYPHS=...
# cross/build-cross.sh i686 makes the sysroot and the glyphs and runs this.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ULVAREN_CROSS_TRIPLE i686-linux-gnu)
set(ULVAREN_QEMU_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/CrossLinux.cmake)
