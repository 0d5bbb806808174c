// SPDX-License-Identifier: MIT
// The commands of ulvaren-sprite, callable in-process by the tests.
#pragma once

#include "GameMain.h"
#include "PngRead.h"

#include <ostream>
#include <string>
#include <vector>

namespace ulvaren::tools {

// Runs ulvaren-sprite with args (the words after the program name). Returns
// the exit status: 0 done, 1 a fault in the data, 2 a wrong command line.
int RunSpriteTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Loads a sprite file with the game's loader; ToolError names the file when it
// is missing or damaged.
TSprite LoadSpriteOrFail(const std::string& fileName);

// The palette picture of the PNG file, read row by row into one byte a
// pixel: alpha below 128 is index 0; every other pixel's colour must be a
// palette colour (nearest: the nearest one). A colour outside the palette
// raises ToolError naming the file and the pixel.
TSprite SpriteOfPng(const std::string& fileName, bool nearest);

}  // namespace ulvaren::tools
