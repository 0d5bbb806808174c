// SPDX-License-Identifier: MIT
// PNG reading through libpng's simplified interface, which converts every
// colour type and depth to 8-bit RGBA for us; on Windows, through the
// system's own codecs, which do the same.
#include "PngRead.h"

#include "ToolMain.h"

#ifdef ULVAREN_SYSTEM_PNG
#include "SystemPng.h"
#else
#include <png.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>

namespace ulvaren::tools {

namespace {

// Guards against pictures whose pixel buffer alone would not fit in memory.
constexpr uint32_t MaxSide = 65535;

// Deflate expands a byte to at most 1032: a picture whose rows take more
// than that for each byte of its file cannot be in the file, whatever its
// header says.
constexpr uint64_t MaxInflation = 1032;

// The bytes of the picture's rows as its header declares them (a filter byte
// a row, then the pixels at the header's depth), or 0 when the header cannot
// be read here: libpng then says what is wrong.
uint64_t DeclaredRowBytes(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::array<unsigned char, 26> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return 0;
    }
    const auto word = [&head](std::size_t at) {
        return uint64_t{head[at]} << 24 | uint64_t{head[at + 1]} << 16 | uint64_t{head[at + 2]} << 8 | head[at + 3];
    };
    const uint64_t width = word(16);
    const uint64_t height = word(20);
    const uint64_t depth = head[24];
    uint64_t channels = 0;
    switch (head[25]) {
    case 0: channels = 1; break;  // grey
    case 2: channels = 3; break;  // RGB
    case 3: channels = 1; break;  // palette indices
    case 4: channels = 2; break;  // grey and alpha
    case 6: channels = 4; break;  // RGBA
    default: return 0;
    }
    return height * (1 + (width * channels * depth + 7) / 8);
}

#ifndef ULVAREN_SYSTEM_PNG
// Frees libpng's state on every way out.
struct ImageGuard {
    png_image& Image;
    ~ImageGuard() { png_image_free(&Image); }
};

#endif

// A picture whose header promises more than its file can hold is refused
// before it is decoded.
void CheckInflation(const std::string& fileName, uint32_t width, uint32_t height)
{
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(fileName, ec);
    if (!ec && DeclaredRowBytes(fileName) > MaxInflation * fileSize) {
        throw ToolError(fileName + ": picture size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is more than its " + std::to_string(fileSize) + " bytes can hold");
    }
}

}  // namespace

#ifdef ULVAREN_SYSTEM_PNG
RgbaImage ReadPng(const std::string& fileName)
{
    std::array<unsigned char, 24> head{};
    std::ifstream in(fileName, std::ios::binary);
    constexpr std::array<unsigned char, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.read(reinterpret_cast<char*>(head.data()), head.size()) &&
        std::equal(Signature.begin(), Signature.end(), head.begin())) {
        const auto word = [&head](std::size_t at) {
            return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
        };
        CheckInflation(fileName, word(16), word(20));
    }
    TSystemPng png;
    try {
        png = ReadSystemPng(fileName, static_cast<int>(MaxSide), int64_t{MaxSide} * MaxSide);
    } catch (const ESystemPngError& error) {
        throw ToolError(fileName + ": " + error.what());
    }
    return RgbaImage{png.Width, png.Height, std::move(png.Rgba)};
}
#else
RgbaImage ReadPng(const std::string& fileName)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        throw ToolError(fileName + ": no such file");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    if (png_image_begin_read_from_file(&image, fileName.c_str()) == 0) {
        throw ToolError(fileName + ": not a PNG picture (" + image.message + ")");
    }
    if (image.width == 0 || image.height == 0 || image.width > MaxSide || image.height > MaxSide) {
        throw ToolError(fileName + ": picture size " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + " is outside 1 to 65535");
    }
    CheckInflation(fileName, image.width, image.height);
    image.format = PNG_FORMAT_RGBA;
    RgbaImage result;
    result.Width = static_cast<int>(image.width);
    result.Height = static_cast<int>(image.height);
    try {
        result.Pixels.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
        throw ToolError(fileName + ": picture size " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + " needs " + std::to_string(PNG_IMAGE_SIZE(image)) +
                        " bytes, more memory than there is");
    }
    if (png_image_finish_read(&image, nullptr, result.Pixels.data(), 0, nullptr) == 0) {
        throw ToolError(fileName + ": damaged PNG picture (" + image.message + ")");
    }
    return result;
}
#endif

}  // namespace ulvaren::tools
