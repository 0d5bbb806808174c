// SPDX-License-Identifier: MIT
// The small game folder of the whole-game fuzz target: the bundled episode's
// sprites, lists and levels 2 and 3, with a level 1 of one flat screen, so a
// few hundred ticks of walking reach the change of level.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ulvaren::fuzz {

// Lays the folder at target from the built episode folder.
void LayGameFolder(const std::filesystem::path& episode, const std::filesystem::path& target);

// The files of the folder one input may stand for, relative to the folder;
// the input's first byte picks one, the rest is its content.
std::vector<std::string> ReplaceableFiles(const std::filesystem::path& folder);

// The keys held and ticks played for each input, as a replay script.
extern const char* const GameScript;

}  // namespace ulvaren::fuzz
