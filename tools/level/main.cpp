// SPDX-License-Identifier: MIT
// ulvaren-level: the program entry.
#include "LevelCommands.h"

#include <iostream>

int main(int argc, char** argv)
{
    return ulvaren::tools::RunLevelTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
