// SPDX-License-Identifier: MIT
// A search over the hero's states, each step run by the game's own walk,
// jump and fall, so the check agrees with play to the pixel.
#include "HeroReach.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <unordered_map>
#include <set>
#include <tuple>

namespace ulvaren::tools {

bool operator<(const HeroState& a, const HeroState& b)
{
    return std::make_tuple(a.X, a.Y, a.Jump, std::bit_cast<uint64_t>(a.VelY)) <
           std::make_tuple(b.X, b.Y, b.Jump, std::bit_cast<uint64_t>(b.VelY));
}

namespace {

// A screen's walks and jumps stay far below this; a field that somehow
// does not is left unjudged rather than searched for long.
constexpr std::size_t MaxStates = 400000;
// A jump can carry him a little past the left edge; much further leads
// nowhere new.
constexpr int32_t LeftmostX = -40;

// For the map of every state a screen holds, which is looked up six
// times a state.
struct StateHash {
    std::size_t operator()(const HeroState& s) const
    {
        uint64_t h = std::bit_cast<uint64_t>(s.VelY);
        h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<uint32_t>(s.X);
        h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<uint32_t>(s.Y);
        h = h * 0x9E3779B97F4A7C15ULL ^ (s.Jump ? 1U : 0U);
        return static_cast<std::size_t>(h ^ h >> 29);
    }
};
struct StateEqual {
    bool operator()(const HeroState& a, const HeroState& b) const
    {
        return a.X == b.X && a.Y == b.Y && a.Jump == b.Jump &&
               std::bit_cast<uint64_t>(a.VelY) == std::bit_cast<uint64_t>(b.VelY);
    }
};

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

ReachResult ScreenExplorer::Explore(const std::array<uint8_t, 80>& tiles, const std::vector<HeroState>& starts)
{
    TForm1Probe& p = FGame.P();
    FGame.SetField(tiles);
    // Leaving at the right edge asks for the next screen; with no scenario
    // open nothing is loaded and the walk only puts him back at x 20.
    p.FScenario().reset();
    // As every game start sets it.
    p.FHeroSpeed() = 1;
    ReachResult result;
    HeroStateSet& seen = FSeen;
    seen.Clear();
    for (const HeroState& start : starts) {
        seen.Insert(start);
    }
    std::set<HeroState> arrivals;
    std::deque<HeroState>& queue = FQueue;
    queue.assign(starts.begin(), starts.end());
    if (!starts.empty()) {
        result.Farthest = starts.front();
    }
    while (!queue.empty()) {
        const HeroState from = queue.front();
        queue.pop_front();
        for (const Keys& keys : KeyChoices) {
            Put(p, from);
            const bool rightHeld = keys.Right;
            try {
                Step(p, keys);
            } catch (const std::exception&) {
                continue;  // a state the game cannot go on from leads nowhere
            }
            if (p.FHeroDead()) {
                continue;
            }
            HeroState to{p.FX(), p.FY(), p.FHeroJump(), p.FVelY()};
            // The walk puts him back at x 20 only when he passed x 280.
            if (rightHeld && to.X == 20 && from.X > 270) {
                arrivals.insert(to);
                continue;
            }
            if (to.X < LeftmostX || seen.Contains(to)) {
                continue;
            }
            if (seen.Size() >= MaxStates) {
                result.Explored = false;
                return result;
            }
            seen.Insert(to);
            queue.push_back(to);
            // On his feet: where a fall into a pit takes him is no progress.
            if (!to.Jump && (to.X > result.Farthest.X || result.Farthest.Jump)) {
                result.Farthest = to;
            }
        }
    }
    result.Arrivals.assign(arrivals.begin(), arrivals.end());
    return result;
}

HeroState EntryState(HeadlessGame& game, const std::vector<std::array<uint8_t, 80>>& screens, std::size_t screen)
{
    ScreenExplorer explorer(game);
    std::vector<HeroState> ways{HeroState{}};
    for (std::size_t i = 0; i < screen && i < screens.size(); ++i) {
        ReachResult reach = explorer.Explore(screens[i], ways);
        ways = reach.Explored && !reach.Arrivals.empty() ? std::move(reach.Arrivals) : std::vector{HeroState{}};
    }
    // The arrivals come in the order of their states: the first of the best.
    return *std::min_element(ways.begin(), ways.end(), [](const HeroState& a, const HeroState& b) {
        return std::make_tuple(a.Jump, -a.Y) < std::make_tuple(b.Jump, -b.Y);
    });
}

ScreenGraph MapScreen(HeadlessGame& game, const std::array<uint8_t, 80>& tiles, const std::vector<HeroState>& starts)
{
    TForm1Probe& p = game.P();
    game.SetField(tiles);
    p.FScenario().reset();
    p.FHeroSpeed() = 1;
    ScreenGraph graph;
    std::unordered_map<HeroState, int32_t, StateHash, StateEqual> index;
    index.reserve(1U << 16U);
    const auto add = [&](const HeroState& s) {
        const auto [at, added] = index.emplace(s, static_cast<int32_t>(graph.States.size()));
        if (added) {
            graph.States.push_back(s);
        }
        return at->second;
    };
    for (const HeroState& s : starts) {
        add(s);
    }
    graph.StartCount = graph.States.size();
    // States are appended as they are found, so the list is the queue.
    for (std::size_t at = 0; at < graph.States.size(); ++at) {
        if (graph.States.size() >= MaxStates) {
            graph.Explored = false;
            return graph;
        }
        const HeroState from = graph.States[at];
        for (const Keys& keys : KeyChoices) {
            Put(p, from);
            int32_t next = ScreenGraph::Nowhere;
            try {
                Step(p, keys);
                const HeroState to{p.FX(), p.FY(), p.FHeroJump(), p.FVelY()};
                if (p.FHeroDead()) {
                    next = ScreenGraph::Nowhere;
                } else if (keys.Right && to.X == 20 && from.X > 270) {
                    next = ScreenGraph::Exit;
                } else if (to.X >= LeftmostX) {
                    next = add(to);
                }
            } catch (const std::exception&) {
                next = ScreenGraph::Nowhere;
            }
            graph.Next.push_back(next);
        }
    }
    return graph;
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
