// SPDX-License-Identifier: MIT
// The sprite file format, shared by the game's loader and the data tools.
#pragma once

#include "GameMain.h"

#include <string>

namespace ulvaren {

// Reads the sprite file at fileName into S, which is emptied first. False,
// with S empty, when there is no such file. A damaged file raises the read
// or range error, its message naming the file, and leaves S as far as it was read: the size fields that
// were set, and the pixels that were there followed by zeros.
bool LoadSpriteFile(const std::string& fileName, TSprite& S);

}  // namespace ulvaren
