// SPDX-License-Identifier: MIT
// The small game folder of the whole-game fuzz target: the bundled episode's
// sprites, lists and levels 2 and 3, with a level 1 of one flat screen, so a
// few hundred ticks of walking reach the change of level. It is held in
// memory and served to the game by the file services.
#pragma once

#include "platform/FileSet.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ulvaren::fuzz {

// The folder, made from the built episode folder.
TFileSet GameFiles(const std::filesystem::path& episode);

// The files of the folder one input may stand for, relative to its root; the
// input's first byte picks one, the rest is its content.
std::vector<std::string> ReplaceableFiles(const TFileSet& files);

// The keys held and ticks played for each input, as a replay script: the game
// is started, played through the change of level and closed.
extern const char* const GameScript;

}  // namespace ulvaren::fuzz
