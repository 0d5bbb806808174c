// SPDX-License-Identifier: MIT
// Colour matching against VGA_PAL_RGB, the table the game draws with.
#include "PaletteMatch.h"

#include "GameMain.h"

#include <limits>

namespace ulvaren::tools {

PaletteColour PaletteColourOf(uint8_t index)
{
    // VGA_PAL_RGB holds three bytes a colour, so index 5 reads bytes 15 to 17.
    const std::size_t i = static_cast<std::size_t>(index) * 3;
    return {VGA_PAL_RGB[i], VGA_PAL_RGB[i + 1], VGA_PAL_RGB[i + 2]};
}

std::optional<uint8_t> ExactPaletteIndex(uint8_t r, uint8_t g, uint8_t b)
{
    // The loop starts at 1 and returns the first match, so index 0 is never returned and the
    // lowest of several duplicates wins.
    for (int index = 1; index < 256; ++index) {
        const PaletteColour c = PaletteColourOf(static_cast<uint8_t>(index));
        if (c.R == r && c.G == g && c.B == b) {
            return static_cast<uint8_t>(index);
        }
    }
    return std::nullopt;
}

uint8_t NearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b)
{
    int best = 1;
    long bestDistance = std::numeric_limits<long>::max();
    for (int index = 1; index < 256; ++index) {
        const PaletteColour c = PaletteColourOf(static_cast<uint8_t>(index));
        const long dr = static_cast<long>(c.R) - r;
        const long dg = static_cast<long>(c.G) - g;
        const long db = static_cast<long>(c.B) - b;
        // The distance is at most 3 × 255² = 195075, well within a long.
        const long distance = dr * dr + dg * dg + db * db;
        // Strict less-than keeps the earlier index on a tie; since bestDistance starts at the
        // maximum, index 1 is always taken first.
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace ulvaren::tools
