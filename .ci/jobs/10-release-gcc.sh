#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A plain Release build with GCC, warnings as errors: what a packager builds,
# at -O3, where GCC warns differently than at the test command's -O2.
set -euo pipefail
start=$SECONDS
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DULVAREN_WERROR=ON
cmake --build build-release -j2
echo "release-gcc: $((SECONDS - start)) s"
