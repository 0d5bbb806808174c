// SPDX-License-Identifier: MIT
// ulvaren-sound: the program entry.
#include "SoundCommands.h"

#include <iostream>

int main(int argc, char** argv)
{
    return ulvaren::tools::RunSoundTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
