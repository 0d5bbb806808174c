// SPDX-License-Identifier: MIT
// A PNG file made without a compression library: the picture's rows go into
// the file's zlib stream as stored blocks, as they are. Every PNG reader takes
// it; it is only larger than a compressed one. For builds without libpng.
#pragma once

#include <cstdint>
#include <vector>

namespace ulvaren {

struct TRgbImage;

// The whole file: RGB, or RGBA when the image has alpha, 8 bits a channel.
std::vector<uint8_t> StoredPng(const TRgbImage& image);

}  // namespace ulvaren
