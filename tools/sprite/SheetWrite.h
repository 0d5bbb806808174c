// SPDX-License-Identifier: MIT
// Sprites back to sheet text, so that a picture edited in a paint program can
// return to the text sources.
#pragma once

#include "SpriteSheet.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ulvaren::tools {

// Which character stands for which palette index.
using SheetPalette = std::array<std::optional<char>, 256>;

// The characters an existing sheet gives its palette indices: for each index
// the first character that stands for it when the sheet ends. ToolError
// names the file and line of a malformed palette line.
SheetPalette PaletteOfSheet(const std::string& text, const std::string& fileName);

// Sheet text for the sprites: palette lines, then a sprite block each. Index
// 0 is '.' unless given is set; indices given has no character for get one
// from the printable characters no index uses yet. When more colours are used
// than there are characters, each sprite gets palette lines of its own;
// ToolError when one sprite alone uses more.
std::string WriteSheet(const std::vector<NamedSprite>& sprites, const SheetPalette& given);

}  // namespace ulvaren::tools
