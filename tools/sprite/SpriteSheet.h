// SPDX-License-Identifier: MIT
// The text pixel-art source of sprites: a palette legend of characters, then
// blocks of rows, one character a pixel, and mirrored copies.
//
//   ; comment              palette . 0          sprite hero01.IMG
//   ..kk..                 end                  mirror hero01M.IMG hero01.IMG
#pragma once

#include "GameMain.h"

#include <string>
#include <string_view>
#include <vector>

namespace ulvaren::tools {

struct NamedSprite {
    std::string Name;  // a file name without folders
    TSprite Sprite;
};

// Every sprite the sheet defines, in the order defined. fileName is used in
// messages only. A fault raises ToolError as "FILE:LINE: what is wrong".
std::vector<NamedSprite> ParseSpriteSheet(std::string_view text, const std::string& fileName);

}  // namespace ulvaren::tools
