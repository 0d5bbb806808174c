// SPDX-License-Identifier: MIT
// Running ulvaren-replay in-process on a script, and the game folders the
// replay tests play in.
#pragma once

#include "GameHarness.h"
#include "MiniJson.h"

#include <string>
#include <vector>

namespace ulvaren::test {

struct ReplayOutcome {
    int Status = -1;
    std::string Out;
    std::string Err;
    std::vector<Json> Lines;  // the trace, when it went to standard output
};

// Runs the command line args with script as standard input.
ReplayOutcome RunReplayWith(const std::vector<std::string>& args, const std::string& script = {});

// Plays script from standard input in gameDir with the trace on standard
// output; extra options go before the script.
ReplayOutcome Replay(const fs::path& gameDir, const std::string& script, const std::vector<std::string>& extra = {});

// A title picture: 100 by 50 of palette index 40, centred at y 40.
void WriteTitlePicture(const TempDir& dir, const std::string& relative = "VORNACK.PIC");

// A level of one screen: a floor, and a ledge on row 4 on which enemies of
// type 1 patrol at y 72, out of the hero's reach. Tiles and enemy frames are
// plain single-colour sprites.
void WritePlayLevel(const TempDir& dir, const std::vector<EnemyEntry>& enemies);
std::vector<uint8_t> PlayLevelTiles();

}  // namespace ulvaren::test
