// SPDX-License-Identifier: MIT
// Running the tools' commands in-process with their output captured.
#pragma once

#include "LevelCommands.h"
#include "SoundCommands.h"
#include "SpriteCommands.h"

#include <sstream>
#include <string>
#include <vector>

namespace ulvaren::test {

// Status starts at -1 so that a ToolRun left unfilled never matches the 0, 1 or 2 a command
// returns.
struct ToolRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Each runner captures the tool's output and error text in string streams, so nothing reaches the
// process's own streams, then returns them with the exit status.
inline ToolRun RunSprite(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = tools::RunSpriteTool(args, out, err);
    return {status, out.str(), err.str()};
}

inline ToolRun RunLevel(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = tools::RunLevelTool(args, out, err);
    return {status, out.str(), err.str()};
}

inline ToolRun RunSound(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = tools::RunSoundTool(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace ulvaren::test
