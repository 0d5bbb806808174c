// SPDX-License-Identifier: MIT
// What the PNG decoders share: the file read whole, a whole picture put
// together from rows, and the size checks made before anything is allocated.
#include "PngRead.h"

#include "PngSize.h"
#include "ToolMain.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace ulvaren::tools {

namespace {

// Deflate expands a byte to at most 1032: a picture whose rows take more
// than that for each byte of its picture data cannot be in the file,
// whatever its header says.
constexpr uint64_t MaxInflation = 1032;

constexpr std::size_t SignatureSize = 8;

uint32_t BigEndian32(std::span<const uint8_t> bytes, std::size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The bytes of compressed picture data (the IDAT chunks) as far as the
// chunks can be walked; libpng says what is wrong with a file that cannot.
uint64_t PictureDataBytes(std::span<const uint8_t> bytes)
{
    uint64_t total = 0;
    std::size_t at = SignatureSize;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = BigEndian32(bytes, at);
        const std::size_t left = bytes.size() - at - 12;
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) {
            total += std::min<uint64_t>(length, left);
        }
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0 || length > left) {
            break;
        }
        at += 12 + std::size_t{length};
    }
    return total;
}

}  // namespace

std::string PngSizeText(uint32_t width, uint32_t height)
{
    return "picture size " + std::to_string(width) + "x" + std::to_string(height);
}

void CheckPngSize(std::span<const uint8_t> bytes, const std::string& fileName, uint32_t width, uint32_t height,
                  uint64_t bitsPerPixel)
{
    if (width == 0 || height == 0 || width > PngMaxSide || height > PngMaxSide) {
        throw ToolError(fileName + ": " + PngSizeText(width, height) + " is outside 1 to 65535");
    }
    const uint64_t rowBytes = uint64_t{height} * (1 + (width * bitsPerPixel + 7) / 8);
    const uint64_t data = PictureDataBytes(bytes);
    if (rowBytes > MaxInflation * data) {
        throw ToolError(fileName + ": " + PngSizeText(width, height) + " is more than its " + std::to_string(data) +
                        " bytes of picture data can hold");
    }
}

std::vector<uint8_t> ReadPngFile(const std::string& fileName)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        throw ToolError(fileName + ": no such file");
    }
    const uintmax_t size = std::filesystem::file_size(fileName, ec);
    std::ifstream in(fileName, std::ios::binary);
    if (ec || !in) {
        throw ToolError(fileName + ": cannot be read");
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw ToolError(fileName + ": its " + std::to_string(size) + " bytes need more memory than there is");
    }
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw ToolError(fileName + ": cannot be read to its end");
    }
    return bytes;
}

RgbaImage ReadPngBytes(std::span<const uint8_t> bytes, const std::string& fileName)
{
    RgbaImage image;
    PngSink sink;
    sink.Start = [&image](int width, int height) {
        image.Width = width;
        image.Height = height;
        image.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    };
    sink.Pixels = [&image](const PngPixelRun& run) {
        uint8_t* const rowStart = image.Pixels.data() + static_cast<std::size_t>(run.Y) * image.Width * 4;
        for (int i = 0; i < run.Count; ++i) {
            std::memcpy(rowStart + static_cast<std::size_t>(run.FirstX + i * run.StepX) * 4, run.Rgba + 4 * i, 4);
        }
    };
    ReadPngRows(bytes, fileName, sink);
    return image;
}

RgbaImage ReadPng(const std::string& fileName) { return ReadPngBytes(ReadPngFile(fileName), fileName); }

}  // namespace ulvaren::tools

