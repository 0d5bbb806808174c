// SPDX-License-Identifier: MIT
// ulvaren-sprite: the program entry.
#include "SpriteCommands.h"

#include <iostream>

int main(int argc, char** argv)
{
    return ulvaren::tools::RunSpriteTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
