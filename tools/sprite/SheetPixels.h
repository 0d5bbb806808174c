// SPDX-License-Identifier: MIT
// The per-pixel loops of the sprite sheet: a row of characters into palette
// indices, and the mirror of a sprite. Apart from the parser so that a fuzzing
// build can leave their comparisons untraced: they tell the fuzzer nothing the
// parser's own branches do not, and take a large part of its time.
#pragma once

#include "GameMain.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ulvaren::tools {

// The palette index of each character, or NotInPalette.
constexpr uint16_t NotInPalette = 0x100;  // above every index
using PaletteMap = std::array<uint16_t, 256>;

// Adds the index of each character of row to the end of pixels. False when a
// character is not in the palette; what was added for that row is then of no
// use.
bool AppendRowPixels(std::string_view row, const PaletteMap& palette, std::vector<uint8_t>& pixels);

// S flipped left to right.
TSprite MirrorSprite(const TSprite& S);

}  // namespace ulvaren::tools
