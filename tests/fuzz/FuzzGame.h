// SPDX-License-Identifier: MIT
// The small game folder of the whole-game fuzz target: the bundled episode's
// sprites, lists and levels 2 and 3, with a level 1 of one flat screen, so a
// few hundred ticks of walking reach the change of level. It is held in
// memory and served to the game by the file services.
#pragma once

#include "platform/FileSet.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ulvaren::fuzz {

// The folder, made from the built episode folder.
TFileSet GameFiles(const std::filesystem::path& episode);

// The files of the folder one input may stand for, relative to its root; the
// input's first byte picks one, the rest is its content.
std::vector<std::string> ReplaceableFiles(const TFileSet& files);

// What the first byte of an input chooses besides the file: the level the
// game starts on, and whether pictures are drawn. Drawing costs more than all
// the rest of a tick, so a game with pictures is played only for a few dozen
// ticks; so is one started on level 2. A game on level 1 without pictures is
// played through the change of level, a few hundred ticks.
struct TGameChoice {
    std::size_t File = 0;  // index into ReplaceableFiles
    bool SecondLevel = false;
    bool Pictures = false;
    [[nodiscard]] bool Short() const { return SecondLevel || Pictures; }
};
TGameChoice ReadChoice(uint8_t first, std::size_t files);
uint8_t ChoiceByte(const TGameChoice& choice, std::size_t files);

// The keys held and ticks played for each input, as a replay script: the game
// is started, played through the change of level and closed; or played for a
// few dozen ticks on the level it starts on and closed.
extern const char* const LongScript;
extern const char* const ShortScript;

}  // namespace ulvaren::fuzz
