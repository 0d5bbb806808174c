// SPDX-License-Identifier: MIT
// What the fuzz targets share: the types of libFuzzer's entry, and the way a
// target fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvaren::fuzz {

// Fails the run loudly: libFuzzer records the input that led here.
[[noreturn]] void Broken(const char* what);

}  // namespace ulvaren::fuzz
