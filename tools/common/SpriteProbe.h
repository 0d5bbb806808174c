// SPDX-License-Identifier: MIT
// A look at a sprite file's header before the game's loader reads it, so a
// damaged header cannot make a tool allocate gigabytes for pixels the file
// does not hold.
#pragma once

#include <string>

namespace ulvaren::tools {

// Empty when the file is missing or holds its whole picture; otherwise what
// is wrong, e.g. "16 of 6400 pixel bytes" (the loader would fail on it too).
std::string SpriteFileShortfall(const std::string& fileName);

}  // namespace ulvaren::tools
