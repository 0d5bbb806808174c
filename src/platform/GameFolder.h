// SPDX-License-Identifier: MIT
// Where the game stands. Built, the game folder is the executable's own
// folder; installed, the program sits where programs go and its data where
// shared data goes, and the game is pointed there as if it stood beside it.
#pragma once

#include <string>

namespace ulvaren {

// The name the game takes for its executable: exePath itself, or, when the
// folder dataFromExe names (relative to the executable's folder) exists, an
// executable standing in that folder. An empty dataFromExe keeps exePath.
std::string InstalledGameExeName(const std::string& exePath, const std::string& dataFromExe);

}  // namespace ulvaren
