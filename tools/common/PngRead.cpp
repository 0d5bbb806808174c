// SPDX-License-Identifier: MIT
// PNG reading through libpng's simplified interface, which converts every
// colour type and depth to 8-bit RGBA for us.
#include "PngRead.h"

#include "ToolMain.h"

#include <png.h>

#include <cstdint>
#include <filesystem>

namespace ulvaren::tools {

namespace {

// Guards against pictures whose pixel buffer alone would not fit in memory.
constexpr png_uint_32 MaxSide = 65535;

// Deflate expands a byte to at most 1032, and a byte of the least deep
// pictures holds 8 pixels: a picture with more pixels than that for each
// byte of its file cannot be in the file, whatever its header says.
constexpr uint64_t MaxPixelsPerFileByte = 1032 * 8;

// Frees libpng's state on every way out.
struct ImageGuard {
    png_image& Image;
    ~ImageGuard() { png_image_free(&Image); }
};

}  // namespace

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
    const uint64_t fileSize = std::filesystem::file_size(fileName, ec);
    if (!ec && static_cast<uint64_t>(image.width) * image.height > MaxPixelsPerFileByte * fileSize) {
        throw ToolError(fileName + ": picture size " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + " is more than its " + std::to_string(fileSize) +
                        " bytes can hold");
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaImage result;
    result.Width = static_cast<int>(image.width);
    result.Height = static_cast<int>(image.height);
    result.Pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.Pixels.data(), 0, nullptr) == 0) {
        throw ToolError(fileName + ": damaged PNG picture (" + image.message + ")");
    }
    return result;
}

}  // namespace ulvaren::tools
