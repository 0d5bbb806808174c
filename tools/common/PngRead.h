// SPDX-License-Identifier: MIT
// Reading PNG pictures for the data tools, whatever their colour type, depth
// or interlacing, as 8-bit red, green, blue and alpha, a row (or, in an
// interlaced picture, a part of a row) at a time, so that a tool keeps only
// what it makes of each pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ulvaren::tools {

// Decoded pixels of one row: those at columns FirstX, FirstX + StepX, ...,
// Count of them, 4 bytes each (R, G, B, A) in Rgba.
struct PngPixelRun {
    int Y = 0;
    int FirstX = 0;
    int StepX = 1;
    int Count = 0;
    const uint8_t* Rgba = nullptr;
};

struct PngSink {
    // Called once, with the picture's size, before any pixel.
    std::function<void(int width, int height)> Start;
    // Called for each run of pixels, every pixel of the picture once.
    std::function<void(const PngPixelRun&)> Pixels;
};

// Reads the PNG picture held by bytes, naming fileName in what it raises: a
// ToolError when the bytes are no readable PNG, when the declared size is
// outside 1 to 65535 a side or more than the picture data could hold
// (refused before anything of that size is allocated), or when memory runs
// out (naming the size). What sink raises goes through as it is.
void ReadPngRows(std::span<const uint8_t> bytes, const std::string& fileName, const PngSink& sink);

// The bytes of the file, for ReadPngRows; a ToolError naming it when it is
// missing, no regular file or cannot be read.
std::vector<uint8_t> ReadPngFile(const std::string& fileName);

// A whole picture at four bytes a pixel, for pictures known to be small.
struct RgbaImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // 4 bytes a pixel (R, G, B, A), rows from the top

    [[nodiscard]] const uint8_t* At(int x, int y) const
    {
        return Pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    }
};

RgbaImage ReadPngBytes(std::span<const uint8_t> bytes, const std::string& fileName);
RgbaImage ReadPng(const std::string& fileName);

}  // namespace ulvaren::tools
