// SPDX-License-Identifier: MIT
// The per-pixel loops of the sprite sheet, without a branch a pixel.
#include "SheetPixels.h"

#include <algorithm>

namespace ulvaren::tools {

bool AppendRowPixels(std::string_view row, const PaletteMap& palette, std::vector<uint8_t>& pixels)
{
    const std::size_t first = pixels.size();
    pixels.resize(first + row.size());
    uint16_t missing = 0;
    for (std::size_t col = 0; col < row.size(); ++col) {
        // The low byte is the index. NotInPalette sets bit 8, which no index sets, and OR-ing
        // every entry keeps that bit without a branch for each pixel.
        const uint16_t entry = palette[static_cast<unsigned char>(row[col])];
        pixels[first + col] = static_cast<uint8_t>(entry);
        missing |= entry;
    }
    return (missing & NotInPalette) == 0;
}

TSprite MirrorSprite(const TSprite& S)
{
    // Copying S first keeps its size and other fields; each row of the result is then overwritten
    // with its source row reversed, so "ABC" becomes "CBA".
    TSprite result = S;
    for (std::size_t row = 0; row < S.H; ++row) {
        const auto from = S.Pixels.begin() + static_cast<std::ptrdiff_t>(row * S.W);
        std::reverse_copy(from, from + S.W, result.Pixels.begin() + static_cast<std::ptrdiff_t>(row * S.W));
    }
    return result;
}

}  // namespace ulvaren::tools
