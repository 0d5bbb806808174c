// SPDX-License-Identifier: MIT
// Checking a whole game folder for what would make the game fail, or show
// something other than the level maker meant.
#pragma once

#include "CheckProgress.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace ulvaren::tools {

// A note tells what a level maker may want to know and is no fault.
enum class Severity { Error, Warning, Note };

struct Finding {
    Severity Level;
    std::string Text;  // "FILE: screen N: ...", without the severity
};

// Every finding for the game folder, in the order of the levels. A folder
// that cannot be read at all raises ToolError. A long check tells its
// progress as it goes. Of each level no more than maxScreens screens are
// checked; a note names those left out.
std::vector<Finding> CheckGameFolder(const std::string& gameDir, CheckProgress progress = CheckProgress({}),
                                     std::size_t maxScreens = std::numeric_limits<std::size_t>::max());

// "error: TEXT", "warning: TEXT" or "note: TEXT".
std::string FormatFinding(const Finding& finding);

}  // namespace ulvaren::tools
