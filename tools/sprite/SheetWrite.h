// SPDX-License-Identifier: MIT
// Sprites back to sheet text, so that a picture edited in a paint program can
// return to the text sources.
#pragma once

#include "SpriteSheet.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ulvaren::tools {

// Which character stands for which palette index.
using SheetPalette = std::array<std::optional<char>, 256>;

// What an existing sheet gives the text of pictures that go back into it, as
// it stands when the sheet ends: for each index the first character that
// stands for it, each character's index, and every sprite's rows as written
// (a mirror's are its source's, flipped).
struct GivenSheet {
    SheetPalette Palette{};
    std::array<std::optional<uint8_t>, 256> IndexOf{};
    std::map<std::string, std::vector<std::string>> Rows;
};

// ToolError names the file and line of a fault in the sheet.
GivenSheet ReadGivenSheet(const std::string& text, const std::string& fileName);

// Sheet text for the sprites: palette lines, then a sprite block each.
// Characters come from given first: where a sprite of the same name and size
// has a character there for the same colour, that one (so of two characters
// for one colour each pixel keeps its own), else the sheet's first for the
// colour. Index 0 is '.' unless given has it; colours given lacks get
// characters it does not use, with palette lines; given's own palette lines
// are not repeated. When more colours are used than there are characters,
// each sprite gets palette lines of its own; ToolError when one sprite alone
// uses more.
std::string WriteSheet(const std::vector<NamedSprite>& sprites, const GivenSheet& given);

}  // namespace ulvaren::tools
