// SPDX-License-Identifier: MIT
// Where the hero can go on a screen: every way of walking and jumping tried
// with the game's own movement code, to tell whether he can leave the screen
// at its right edge, and at which heights he arrives on the next one.
#pragma once

#include "HeadlessGame.h"
#include "HeroStateSet.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace ulvaren::tools {

struct ReachResult {
    bool Explored = true;            // false: the search gave up, nothing is known
    std::vector<HeroState> Arrivals;  // the states he enters the next screen in
    HeroState Farthest;               // where he stands furthest right, on his feet
};

// Tries every sequence of the arrow keys from the given starting states on a
// screen of the given tiles, ignoring enemies. One explorer goes through a
// level's screens, keeping its tables from one to the next.
class ScreenExplorer {
public:
    explicit ScreenExplorer(HeadlessGame& game);
    ReachResult Explore(const std::array<uint8_t, 80>& tiles, const std::vector<HeroState>& starts);

private:
    HeadlessGame& FGame;
    HeroStateSet FSeen;
    std::deque<HeroState> FQueue;
};

// One jump from (20, 144) on an open floor, run with the game's own code:
// Up pressed for one tick, and Right held throughout when walking.
struct JumpMeasure {
    int Height = 0;    // pixels from his standing height to the top of the jump
    int Distance = 0;  // pixels from take-off to landing
    int Ticks = 0;     // from take-off to landing
};
JumpMeasure MeasureJump(HeadlessGame& game, bool walking);

}  // namespace ulvaren::tools
