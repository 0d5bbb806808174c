// SPDX-License-Identifier: MIT
// Where the game's own costs cannot be read (the process measures are the
// Linux kernel's), --game says so.
#include "GamePacing.h"

#include <cstdio>

namespace ulvaren::bench {

int RunGame(const GameOptions& /*options*/)
{
    std::fprintf(stderr, "ulvaren-pacing: --game measures the desktop build only\n");
    return 2;
}

}  // namespace ulvaren::bench
