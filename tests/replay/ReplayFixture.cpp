// SPDX-License-Identifier: MIT
// In-process runs of ulvaren-replay and the folders they play in.
#include "ReplayFixture.h"

#include "ReplayCommand.h"

#include <sstream>

namespace ulvaren::test {

// Builds string_view copies of args for RunReplay and hands it the script as standard input and
// two string streams as standard output and error. Status keeps its -1 default only until
// RunReplay's return value replaces it.
ReplayOutcome RunReplayWith(const std::vector<std::string>& args, const std::string& script)
{
    // The views point into the caller's strings, which stay alive for the whole call.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    ReplayOutcome outcome;
    outcome.Status = replay::RunReplay(views, {in, out, err});
    outcome.Out = out.str();
    outcome.Err = err.str();
    return outcome;
}

ReplayOutcome Replay(const fs::path& gameDir, const std::string& script, const std::vector<std::string>& extra)
{
    // "--trace -" sends the trace to standard output, where Replay parses it below; the final "-"
    // is appended after any extra options so those options come before the script.
    std::vector<std::string> args{"--game-dir", gameDir.string(), "--trace", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.emplace_back("-");
    ReplayOutcome outcome = RunReplayWith(args, script);
    std::istringstream lines(outcome.Out);
    std::string line;
    // Each line of standard output is parsed as one JSON trace record, in order, so Lines[0] is
    // the first event traced.
    while (std::getline(lines, line)) {
        outcome.Lines.push_back(ParseJson(line));
    }
    return outcome;
}

void WriteTitlePicture(const TempDir& dir, const std::string& relative)
{
    dir.Write(relative, SolidSprite(100, 50, 40));
}

std::vector<uint8_t> PlayLevelTiles()
{
    // Cells 40 to 49 are set to tile 2; the other cells keep what FloorTiles(1) gives.
    std::vector<uint8_t> tiles = FloorTiles(1);
    for (std::size_t cell = 40; cell < 50; ++cell) {
        tiles[cell] = 2;
    }
    return tiles;
}

void WritePlayLevel(const TempDir& dir, const std::vector<EnemyEntry>& enemies)
{
    std::string frames;
    // Thirty-two frame names, all ENEMY.IMG, separated by spaces.
    for (int i = 0; i < 32; ++i) {
        frames += "ENEMY.IMG ";
    }
    dir.Write("LEVEL1.STF", frames);
    dir.Write("LEVEL1.ITM", std::string("FLOOR.IMG\r\nLEDGE.IMG\r\n"));
    dir.Write("SPRITES.NEW/ENEMY.IMG", SolidSprite(20, 24, 40));
    dir.Write("SPRITES.NEW/FLOOR.IMG", SolidSprite(31, 24, 6));
    dir.Write("SPRITES.NEW/LEDGE.IMG", SolidSprite(31, 24, 2));
    // Each name in HSprFiles gets the same 20 by 24 sprite of index 15.
    for (const char* name : HSprFiles) {
        dir.Write(std::string("SPRITES.NEW/") + name, SolidSprite(20, 24, 15));
    }
    // The screen record combines the tile map from PlayLevelTiles with the caller's enemy entries.
    dir.Write("LEVEL1.SF!", ScreenRecord(PlayLevelTiles(), enemies));
}

}  // namespace ulvaren::test
