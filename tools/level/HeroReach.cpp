// SPDX-License-Identifier: MIT
// A search over the hero's states, each step run by the game's own walk,
// jump and fall, so the check agrees with play to the pixel.
#include "HeroReach.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <tuple>

namespace ulvaren::tools {

bool operator<(const HeroState& a, const HeroState& b)
{
    return std::make_tuple(a.X, a.Y, a.Jump, std::bit_cast<uint64_t>(a.VelY)) <
           std::make_tuple(b.X, b.Y, b.Jump, std::bit_cast<uint64_t>(b.VelY));
}

namespace {

// A jump can carry him a little past the left edge; much further leads
// nowhere new.
constexpr int32_t LeftmostX = -40;

using Keys = HeroKeys;
constexpr const std::array<Keys, 6>& KeyChoices = HeroKeyChoices;

void Put(TForm1Probe& p, const HeroState& s)
{
    p.FX() = s.X;
    p.FY() = s.Y;
    p.FLastX() = s.X;
    p.FLastY() = s.Y;
    p.FHeroJump() = s.Jump;
    p.FVelY() = s.VelY;
    p.FDir() = DIR_FW;
    p.FCurImg() = 1;
    p.FHeroShoot() = false;
    p.FHeroDead() = false;
}

// One tick with the keys held: the key dispatch's steps in its order, then
// the hero's frame update.
void Step(TForm1Probe& p, const Keys& keys)
{
    if (keys.Left) {
        p.MoveBackward();
    }
    if (keys.Right) {
        p.MoveForward();
    }
    if (keys.Up) {
        p.DoJump();
    }
    p.DrawHeroSprites();
}

}  // namespace

ScreenExplorer::ScreenExplorer(HeadlessGame& game) : FGame(game) {}

const ScreenGraph& ScreenExplorer::Map(const std::array<uint8_t, 80>& tiles, const std::vector<HeroState>& starts)
{
    FGame.SetField(tiles);
    // Leaving at the right edge asks for the next screen; with no scenario
    // open nothing is loaded and the walk only puts him back at x 20.
    FGame.P().FScenario().reset();
    // As every game start sets it.
    FGame.P().FHeroSpeed() = 1;
    FGraph.Explored = true;
    FGraph.States.clear();
    FGraph.Next.clear();
    FGraph.Arrivals.clear();
    FSeen.Clear();
    for (const HeroState& start : starts) {
        if (FSeen.Find(start, FGraph.States) == HeroStateSet::Absent) {
            FGraph.States.push_back(start);
            FSeen.Add(static_cast<int32_t>(FGraph.States.size() - 1), FGraph.States);
        }
    }
    FGraph.StartCount = FGraph.States.size();
    Search();
    // Many ways lead out at the same height.
    std::sort(FGraph.Arrivals.begin(), FGraph.Arrivals.end());
    FGraph.Arrivals.erase(std::unique(FGraph.Arrivals.begin(), FGraph.Arrivals.end(),
                                      [](const HeroState& a, const HeroState& b) { return !(a < b); }),
                          FGraph.Arrivals.end());
    return FGraph;
}

void ScreenExplorer::Search()
{
    TForm1Probe& p = FGame.P();
    std::vector<HeroState>& states = FGraph.States;
    // States are appended as they are met, so the list is the queue.
    for (std::size_t at = 0; at < states.size(); ++at) {
        const HeroState from = states[at];
        for (const Keys& keys : KeyChoices) {
            Put(p, from);
            try {
                Step(p, keys);
            } catch (const std::exception&) {
                // A state the game cannot go on from leads nowhere.
                FGraph.Next.push_back(ScreenGraph::Nowhere);
                continue;
            }
            const HeroState to{p.FX(), p.FY(), p.FHeroJump(), p.FVelY()};
            int32_t next = ScreenGraph::Nowhere;
            if (p.FHeroDead()) {
                next = ScreenGraph::Nowhere;
            } else if (keys.Right && to.X == 20 && from.X > 270) {
                // The walk puts him back at x 20 only when he passed x 280.
                next = ScreenGraph::Exit;
                FGraph.Arrivals.push_back(to);
            } else if (to.X >= LeftmostX) {
                next = FSeen.Find(to, states);
                if (next == HeroStateSet::Absent) {
                    if (states.size() >= ScreenGraph::MaxStates) {
                        FGraph.Explored = false;
                        return;
                    }
                    next = static_cast<int32_t>(states.size());
                    states.push_back(to);
                    FSeen.Add(next, states);
                }
            }
            FGraph.Next.push_back(next);
        }
    }
}

ReachResult Reach(const ScreenGraph& graph)
{
    ReachResult result;
    result.Explored = graph.Explored;
    result.Arrivals = graph.Arrivals;
    if (graph.States.empty()) {
        return result;
    }
    // The first met of those furthest right; a fall into a pit, in the air,
    // is no progress.
    result.Farthest = graph.States.front();
    for (std::size_t s = graph.StartCount; s < graph.States.size(); ++s) {
        const HeroState& state = graph.States[s];
        if (!state.Jump && (state.X > result.Farthest.X || result.Farthest.Jump)) {
            result.Farthest = state;
        }
    }
    return result;
}

HeroState EntryState(HeadlessGame& game, const std::vector<std::array<uint8_t, 80>>& screens, std::size_t screen)
{
    ScreenExplorer explorer(game);
    std::vector<HeroState> ways{HeroState{}};
    for (std::size_t i = 0; i < screen && i < screens.size(); ++i) {
        const ScreenGraph& graph = explorer.Map(screens[i], ways);
        ways = graph.Explored && !graph.Arrivals.empty() ? graph.Arrivals : std::vector{HeroState{}};
    }
    // The arrivals come in the order of their states: the first of the best.
    return *std::min_element(ways.begin(), ways.end(), [](const HeroState& a, const HeroState& b) {
        return std::make_tuple(a.Jump, -a.Y) < std::make_tuple(b.Jump, -b.Y);
    });
}

JumpMeasure MeasureJump(HeadlessGame& game, bool walking)
{
    TForm1Probe& p = game.P();
    std::array<uint8_t, 80> floor{};
    std::fill(floor.begin() + 70, floor.end(), uint8_t{1});
    game.SetField(floor);
    p.FScenario().reset();
    p.FHeroSpeed() = 1;
    const HeroState start;
    Put(p, start);
    JumpMeasure measure;
    int32_t top = start.Y;
    // Landed well within a second; the bound only keeps a broken jump finite.
    for (int tick = 0; tick < 200; ++tick) {
        Step(p, Keys{false, walking, tick == 0});
        top = std::min(top, p.FY());
        if (!p.FHeroJump()) {
            measure.Ticks = tick + 1;
            break;
        }
    }
    measure.Height = start.Y - top;
    measure.Distance = p.FX() - start.X;
    return measure;
}

}  // namespace ulvaren::tools
