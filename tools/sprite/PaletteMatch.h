// SPDX-License-Identifier: MIT
// Matching picture colours to the game's palette.
#pragma once

#include <cstdint>
#include <optional>

namespace ulvaren::tools {

// The palette index whose colour is exactly (r, g, b); of several, the lowest
// other than 0, since index 0 is transparent when drawn (black is 16).
std::optional<uint8_t> ExactPaletteIndex(uint8_t r, uint8_t g, uint8_t b);

// The index of the palette colour nearest to (r, g, b) in squared RGB
// distance, never 0; ties go to the lowest index.
uint8_t NearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b);

struct PaletteColour {
    uint8_t R;
    uint8_t G;
    uint8_t B;
};
PaletteColour PaletteColourOf(uint8_t index);

}  // namespace ulvaren::tools
