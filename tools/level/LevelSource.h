// SPDX-License-Identifier: MIT
// The text source of a level: a legend of tile characters, then one block a
// screen with its 8 rows of 10 characters and its enemies.
//
//   tile . 0          screen          (8 rows of 10)   enemy 100 120 1   end
#pragma once

#include "world/ScenarioFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace ulvaren::tools {

// The screens of a level source. fileName is used in messages only; a fault
// raises ToolError as "FILE:LINE: what is wrong".
std::vector<TScreenRecord> ParseLevelSource(std::string_view text, const std::string& fileName);

// The source text of screens, which ParseLevelSource reads back to the same
// records. Tile characters are chosen by value, the same for every level where
// the values allow it. title, when given, heads the text as a comment.
std::string FormatLevelSource(const std::vector<TScreenRecord>& screens, const std::string& title = {});

// The scenario file bytes of screens.
std::string EncodeScenario(const std::vector<TScreenRecord>& screens);

}  // namespace ulvaren::tools
