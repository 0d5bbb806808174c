// SPDX-License-Identifier: MIT
// ulvaren-replay: plays a script of input events against the game without a
// window and reports the game's state after every event.
#include "ReplayCommand.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return ulvaren::replay::RunReplay(args, {std::cin, std::cout, std::cerr});
}
