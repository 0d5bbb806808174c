// SPDX-License-Identifier: MIT
// What the fuzz targets share: a scratch folder of the process's own for the
// inputs that the code under test reads from a file, as it reads game data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace ulvaren::fuzz {

// Made on first use, removed when the process ends.
const std::filesystem::path& ScratchDir();

// Writes the input to name in the scratch folder, replacing what was there,
// and returns its path.
std::string WriteInput(const std::string& name, const uint8_t* data, std::size_t size);

// Fails the run loudly: libFuzzer records the input that led here.
[[noreturn]] void Broken(const char* what);

}  // namespace ulvaren::fuzz
