// SPDX-License-Identifier: MIT
// PNG decoding through the system's own codecs, where there is no libpng.
// They hand out the whole picture at once, so the rows are given out of it;
// the size is checked first, as libpng's reader does.
#include "PngRead.h"

#include "PngSize.h"
#include "SystemPng.h"
#include "ToolMain.h"

#include <algorithm>
#include <array>

namespace ulvaren::tools {

namespace {

constexpr std::array<uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t HeaderWord(std::span<const uint8_t> bytes, std::size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Bits a pixel as the header declares them, or 0 for a colour type that
// is none of PNG's: the codecs then say what is wrong.
uint64_t HeaderBitsPerPixel(uint8_t depth, uint8_t colourType)
{
    switch (colourType) {
    case 0: return depth;      // grey
    case 2: return 3u * depth;  // RGB
    case 3: return depth;      // palette indices
    case 4: return 2u * depth;  // grey and alpha
    case 6: return 4u * depth;  // RGBA
    default: return 0;
    }
}

}  // namespace

void ReadPngRows(std::span<const uint8_t> bytes, const std::string& fileName, const PngSink& sink)
{
    // The signature, then IHDR's length, type, width, height, depth and colour type.
    constexpr std::size_t HeaderEnd = 26;
    if (bytes.size() >= HeaderEnd && std::equal(Signature.begin(), Signature.end(), bytes.begin())) {
        const uint64_t bits = HeaderBitsPerPixel(bytes[24], bytes[25]);
        if (bits != 0) {
            CheckPngSize(bytes, fileName, HeaderWord(bytes, 16), HeaderWord(bytes, 20), bits);
        }
    }
    TSystemPng png;
    try {
        png = ReadSystemPngBytes(bytes, static_cast<int>(PngMaxSide), int64_t{PngMaxSide} * PngMaxSide);
    } catch (const ESystemPngError& error) {
        throw ToolError(fileName + ": " + error.what());
    }
    sink.Start(png.Width, png.Height);
    const std::size_t stride = static_cast<std::size_t>(png.Width) * 4;
    for (int y = 0; y < png.Height; ++y) {
        PngPixelRun run;
        run.Y = y;
        run.Count = png.Width;
        run.Rgba = png.Rgba.data() + static_cast<std::size_t>(y) * stride;
        sink.Pixels(run);
    }
}

}  // namespace ulvaren::tools
