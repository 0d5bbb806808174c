// SPDX-License-Identifier: MIT
// Writing sprite files: the format the game's loader (LoadSpriteFile) reads.
#pragma once

#include "GameMain.h"

#include <string>

namespace ulvaren::tools {

// The bytes of the sprite file for S: width and height less one, little-endian,
// then the pixels row by row. S must be 1 to 65535 pixels in each direction
// with W * H pixels; otherwise ToolError.
std::string EncodeSpriteFile(const TSprite& S);

// Encodes S and writes it to fileName; ToolError names the file on failure.
void WriteSpriteFile(const std::string& fileName, const TSprite& S);

}  // namespace ulvaren::tools
