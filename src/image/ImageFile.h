// SPDX-License-Identifier: MIT
// Pictures in and out of ordinary image files: binary PPM (P6) and PNG,
// chosen by the file name's ending. The game never reads these; the tools use
// them to show what the game drew and to take art in, and the program's
// screenshot key writes the frame buffer with them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ulvaren {

class TBitmap;

// 8 bits a channel, rows top first, no padding: red, green, blue for each
// pixel. Alpha, when the file had it, one byte a pixel in the same order;
// empty otherwise (every pixel opaque).
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
    std::vector<uint8_t> Alpha;
};

// The most pixels a picture written or read here may have: a damaged header
// must not make us ask for gigabytes, nor a picture be drawn in vain.
constexpr int64_t MaxImagePixels = int64_t{1} << 26;

enum class TImageFormat : uint8_t { Ppm, Png };

// A file that cannot be read or written, or holds no picture we understand.
// The message names the file and the fault.
class EImageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The format that a file name's ending asks for (".ppm", ".png", any case).
std::optional<TImageFormat> ImageFormatOf(std::string_view fileName);

// The picture of a 24-bit bitmap (blue, green, red in memory) as RGB.
TRgbImage RgbImageOf(const TBitmap& bitmap);

// Writes image in the format its name's ending asks for, replacing the file.
// PPM has no alpha: there the alpha channel is left out.
void WriteImage(const std::string& fileName, const TRgbImage& image);
void WriteImage(const std::string& fileName, const TBitmap& bitmap);

// Reads a binary PPM with 255 as its greatest value, or any PNG (grey,
// palette and 16-bit files are brought to 8-bit RGB).
TRgbImage ReadImage(const std::string& fileName);

}  // namespace ulvaren
