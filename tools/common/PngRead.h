// SPDX-License-Identifier: MIT
// Reading PNG pictures for the data tools, whatever their colour type or
// depth, as 8-bit red, green, blue and alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ulvaren::tools {

struct RgbaImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // 4 bytes a pixel (R, G, B, A), rows from the top

    [[nodiscard]] const uint8_t* At(int x, int y) const
    {
        return Pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    }
};

// Raises ToolError naming the file when it is missing or not a readable PNG.
RgbaImage ReadPng(const std::string& fileName);

}  // namespace ulvaren::tools
