// SPDX-License-Identifier: MIT
// How exactly a player must time the jumps a screen asks for: of every way
// to the exit, the one whose hardest jump is easiest, and that jump.
#pragma once

#include "HeroReach.h"

namespace ulvaren::tools {

// The take-off of one jump: the positions he can press Up from, walking at a
// pixel a tick, and still land where the way to the exit goes on.
struct TakeOff {
    int Ticks = 0;      // the consecutive take-off positions, one a tick
    int32_t FromX = 0;  // the first and last of them
    int32_t ToX = 0;
    int32_t Y = 0;
    HeroKeys Keys{};      // held as Up is pressed: walking right or left, or standing
    bool ToExit = false;  // the jump carries him past x 280
    // Otherwise the floor it lands on: its height and the part of it he reaches.
    int32_t TargetY = 0;
    int32_t TargetFromX = 0;
    int32_t TargetToX = 0;
};

struct TakeOffVerdict {
    bool Judged = false;      // false: the exit is out of reach, or the search gave up
    bool JumpNeeded = false;  // false: he walks, and drops, all the way
    TakeOff Tightest;         // with JumpNeeded: the hardest jump of the easiest way
};

// Judged from the map's starts, the ways he can enter the screen.
TakeOffVerdict TightestTakeOff(const ScreenGraph& graph);

}  // namespace ulvaren::tools
