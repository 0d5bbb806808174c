#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole test suite, the real window included, built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors: the
# clang build of the tests and the sanitizer run in one. The same build holds
# the fuzz targets, which 30-fuzz.sh runs.
set -euo pipefail
start=$SECONDS
export DEBIAN_FRONTEND=noninteractive
apt-get install -y clang libclang-rt-14-dev >/dev/null
echo "sanitizers: installing clang took $((SECONDS - start)) s"
here=$(pwd)
# Leaks inside the system's libraries are theirs; ours must stay at zero.
export LSAN_OPTIONS="suppressions=$here/tests/sanitizers/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVAREN_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DULVAREN_FUZZ=ON
cmake --build build-sanitize -j2
echo "sanitizers: build took $((SECONDS - start)) s"
# The tests that may load OpenGL run apart, below.
gl_tests='^(real_window|real_window_renderer|display_and_present_path|settings_window)$'
ctest --test-dir build-sanitize --output-on-failure -j2 -E "$gl_tests"
# Mesa's software driver stays loaded for the windows that may use OpenGL,
# so that the leaks it leaves at the end can be told apart by name (see
# lsan.supp).
swrast=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n1 || true)
LD_PRELOAD="$swrast" ctest --test-dir build-sanitize --output-on-failure -j2 -R "$gl_tests"
echo "sanitizers: $((SECONDS - start)) s"
