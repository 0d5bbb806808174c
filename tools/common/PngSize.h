// SPDX-License-Identifier: MIT
// The checks both PNG decoders make of a declared size before they allocate.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ulvaren::tools {

// Guards against pictures whose pixel buffer alone would not fit in memory.
constexpr uint32_t PngMaxSide = 65535;

std::string PngSizeText(uint32_t width, uint32_t height);

// Raises ToolError naming fileName when a side is outside 1 to PngMaxSide, or
// when rows of bitsPerPixel at that size are more than the picture data in
// bytes (a whole PNG file) could hold.
void CheckPngSize(std::span<const uint8_t> bytes, const std::string& fileName, uint32_t width, uint32_t height,
                  uint64_t bitsPerPixel);

}  // namespace ulvaren::tools
