// SPDX-License-Identifier: MIT
// A level's catalogue: every tile of its tile list with its tile value and
// file name, and the first frame of every enemy type its enemy list holds,
// with the type's number; the values to write in a level source.
#pragma once

#include "ImageFile.h"

#include <string>
#include <vector>

namespace ulvaren::tools {

struct TileCatalogue {
    TRgbImage Picture;
    std::vector<std::string> Lines;  // one per tile and per enemy type, as listed
};

// Draws the catalogue with the banks as the game has them in `level`.
// Faults that do not stop the drawing (a damaged sprite) go to warnings.
TileCatalogue RenderTileCatalogue(const std::string& gameDir, int level, std::vector<std::string>& warnings);

}  // namespace ulvaren::tools
