// SPDX-License-Identifier: MIT
// PNG reading through the system's own image codecs, for Windows, where there
// is no libpng: any colour type and depth, as 8-bit red, green, blue and
// alpha.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace ulvaren {

struct TSystemPng {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;  // 4 bytes a pixel, rows from the top
    bool HasAlpha = false;      // the file has an alpha channel or a transparent colour
};

// The fault, in words, without the file's name.
class ESystemPngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises ESystemPngError for a missing file, a file that is not a PNG
// picture or a damaged one, and, before any pixel is decoded, for a picture
// wider or higher than maxSide or with more than maxPixels pixels.
TSystemPng ReadSystemPng(const std::string& fileName, int maxSide, int64_t maxPixels);

// The same, of a picture held in memory.
TSystemPng ReadSystemPngBytes(std::span<const uint8_t> bytes, int maxSide, int64_t maxPixels);

}  // namespace ulvaren
