// SPDX-License-Identifier: MIT
// What the fuzz targets share: a scratch folder of the process's own for the
// whole-game target's game folder, and the way a target fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace ulvaren::fuzz {

// Made on first use, removed when the process ends.
const std::filesystem::path& ScratchDir();

// Fails the run loudly: libFuzzer records the input that led here.
[[noreturn]] void Broken(const char* what);

}  // namespace ulvaren::fuzz
