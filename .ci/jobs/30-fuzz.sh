#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every fuzz target for 60 s, one a core at once, from its corpus in tests/fuzz/corpus and the
# seeds made from the episode, in the sanitizer build of 20-sanitizers.sh
# (made here when it is not there yet).
# Any finding fails the job; its input is kept under build-sanitize/fuzz-work.
set -euo pipefail
start=$SECONDS
if [ ! -d build-sanitize/tests/fuzz ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y clang libclang-rt-14-dev >/dev/null
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULVAREN_WERROR=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DULVAREN_FUZZ=ON
fi
cmake --build build-sanitize -j2 --target ulvaren_fuzz
tests/fuzz/run_fuzz.sh build-sanitize 60
echo "fuzz: $((SECONDS - start)) s"
