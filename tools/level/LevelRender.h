// SPDX-License-Identifier: MIT
// Pictures of a level's screens as the game draws them: tiles from the level's
// banks, each enemy at its start in its first frame, the hero at his start on
// the first screen.
#pragma once

#include "HeadlessGame.h"
#include "ImageFile.h"
#include "world/ScenarioFile.h"

#include <string>
#include <vector>

namespace ulvaren::tools {

constexpr int SheetGap = 2;           // pixels between screens on a map sheet
constexpr int DefaultMaxColumns = 6;  // screens in a row unless asked otherwise

// Draws screen into the game's background bitmap, with the banks the game
// holds, and returns it: tiles, each enemy at its start in its first frame,
// and with withHero the hero at his start.
const TBitmap& DrawLevelScreen(HeadlessGame& game, const TScreenRecord& screen, bool withHero);

// Every screen of the level in a grid of `columns` (0: all in one row up to
// DefaultMaxColumns), SheetGap pixels apart. Faults that do not stop the
// drawing (a damaged record, a damaged sprite) are added to warnings.
TRgbImage RenderLevelSheet(const std::string& gameDir, int level, int columns, std::vector<std::string>& warnings);

// Screen `screen` (from 1) of the level, enlarged `scale` times.
TRgbImage RenderLevelScreen(const std::string& gameDir, int level, int screen, int scale,
                            std::vector<std::string>& warnings);

}  // namespace ulvaren::tools
