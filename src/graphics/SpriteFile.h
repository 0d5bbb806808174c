// SPDX-License-Identifier: MIT
// The sprite file format, shared by the game's loader and the data tools.
#pragma once

#include "GameMain.h"

#include <cstdint>
#include <span>
#include <string>

namespace ulvaren {

// Reads the sprite file at fileName into S, which is emptied first. False,
// with S empty, when there is no such file. A damaged file raises the read,
// range or open error, its message naming the file. A file shorter than its
// header promises is found before any pixel is allocated and leaves S with
// the size fields set and no pixels; only a file that shrinks while it is
// read leaves the pixels that were there followed by zeros.
bool LoadSpriteFile(const std::string& fileName, TSprite& S);

// The sprite held by the bytes of a sprite file, into S, which is emptied
// first; bytes past the pixels are not looked at. Raises the read error when
// the bytes are fewer than the header promises (S keeps the size fields and
// no pixels) and the range error for a picture of 2^31 pixels or more, both
// without a file name: LoadSpriteFile adds it.
void DecodeSprite(std::span<const uint8_t> bytes, TSprite& S);

}  // namespace ulvaren
