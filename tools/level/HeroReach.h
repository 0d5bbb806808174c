// SPDX-License-Identifier: MIT
// Where the hero can go on a screen: every way of walking and jumping tried
// with the game's own movement code, to tell whether he can leave the screen
// at its right edge, and at which heights he arrives on the next one.
#pragma once

#include "HeadlessGame.h"
#include "HeroStateSet.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ulvaren::tools {

// The arrow keys held for one tick.
struct HeroKeys {
    bool Left;
    bool Right;
    bool Up;
};
// Every choice that leads somewhere different: both arrows at once only
// walk back and forth in the same tick.
inline constexpr std::array<HeroKeys, 6> HeroKeyChoices{{
    {false, true, false}, {false, true, true}, {false, false, true},
    {true, false, false}, {true, false, true}, {false, false, false},
}};

// Every state the hero can reach on a screen and where each key choice takes
// him from it, for questions about whether he gets to the exit and how.
struct ScreenGraph {
    // A screen's walks and jumps stay far below this; a field that somehow
    // does not is left unjudged rather than searched for long.
    static constexpr std::size_t MaxStates = 400000;
    static constexpr int32_t Exit = -1;     // he walks or jumps past x 280
    static constexpr int32_t Nowhere = -2;  // he dies, or leaves at the left
    bool Explored = true;                   // false: more than MaxStates, the search gave up
    std::vector<HeroState> States;          // the starts first, then in the order met
    std::size_t StartCount = 0;             // the starts, each once
    // HeroKeyChoices.size() entries a state: the index of the state each
    // choice leads to, or Exit or Nowhere.
    std::vector<int32_t> Next;
    std::vector<HeroState> Arrivals;  // the states he enters the next screen in, in order, each once
    int32_t NextOf(std::size_t state, std::size_t choice) const
    {
        return Next[state * HeroKeyChoices.size() + choice];
    }
};

// Maps screen after screen by trying every sequence of the arrow keys from
// the given starting states on a screen of the given tiles, ignoring
// enemies, breadth first. The explorer keeps its tables from one screen to
// the next; the map it returns holds until the next call.
class ScreenExplorer {
public:
    explicit ScreenExplorer(HeadlessGame& game);
    const ScreenGraph& Map(const std::array<uint8_t, 80>& tiles, const std::vector<HeroState>& starts);

private:
    void Search();

    HeadlessGame& FGame;
    HeroStateSet FSeen;
    ScreenGraph FGraph;
};

// Whether he can leave a mapped screen at its right edge.
struct ReachResult {
    bool Explored = true;            // false: the search gave up, nothing is known
    std::vector<HeroState> Arrivals;  // the states he enters the next screen in
    HeroState Farthest;               // where he stands furthest right, on his feet
};
ReachResult Reach(const ScreenGraph& graph);

// How the hero arrives on screen `screen` (from 0) of a level: from the
// level's start on its first screen, each screen's ways out taken as the ways
// into the next, as the check takes them. Of the ways into that screen, one
// on his feet before one in a jump, and of those the lowest: the way a player
// walks in. A screen he cannot leave sends him on as from the level's start.
HeroState EntryState(HeadlessGame& game, const std::vector<std::array<uint8_t, 80>>& screens, std::size_t screen);

// One jump from (20, 144) on an open floor, run with the game's own code:
// Up pressed for one tick, and Right held throughout when walking.
struct JumpMeasure {
    int Height = 0;    // pixels from his standing height to the top of the jump
    int Distance = 0;  // pixels from take-off to landing
    int Ticks = 0;     // from take-off to landing
};
JumpMeasure MeasureJump(HeadlessGame& game, bool walking);

}  // namespace ulvaren::tools
