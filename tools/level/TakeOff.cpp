// SPDX-License-Identifier: MIT
// The screen's states grouped into floors, the stretches he walks along; a
// jump is a way from one floor to another (or out past x 280), as wide as
// the longest run of neighbouring take-off positions from which some steering
// in the air lands there. Walking and dropping off a ledge ask for no timing.
// The way to the exit whose narrowest jump is widest decides the screen.
#include "TakeOff.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <numeric>
#include <queue>
#include <unordered_map>

namespace ulvaren::tools {

namespace {

constexpr int NoTiming = INT_MAX;

// The targets a state can still reach, a bit each: the floors, then the exit.
class TargetSets {
public:
    TargetSets(std::size_t states, std::size_t targets)
        : FWords((targets + 63) / 64), FBits(states * FWords, 0)
    {
    }
    // True when the target is new to the state.
    bool Set(std::size_t state, std::size_t target)
    {
        uint64_t& word = FBits[state * FWords + target / 64];
        const uint64_t bit = uint64_t{1} << (target % 64);
        const bool added = (word & bit) == 0;
        word |= bit;
        return added;
    }
    bool Has(std::size_t state, std::size_t target) const
    {
        return (FBits[state * FWords + target / 64] >> (target % 64) & 1U) != 0;
    }
    // Adds from's targets to into's; true when into gained one.
    bool Merge(std::size_t into, std::size_t from)
    {
        bool grew = false;
        for (std::size_t w = 0; w < FWords; ++w) {
            const uint64_t before = FBits[into * FWords + w];
            FBits[into * FWords + w] |= FBits[from * FWords + w];
            grew = grew || FBits[into * FWords + w] != before;
        }
        return grew;
    }

private:
    std::size_t FWords;
    std::vector<uint64_t> FBits;
};

struct Floor {
    int32_t Y = 0;
    int32_t FromX = INT_MAX;
    int32_t ToX = INT_MIN;
    std::vector<std::size_t> States;  // by x, one a position
};

struct Way {
    std::size_t To;
    int Ticks;     // NoTiming for a walk or a drop
    TakeOff Jump;  // for a jump
};

class Judge {
public:
    explicit Judge(const ScreenGraph& graph) : FGraph(graph), FFloorOf(graph.States.size(), -1) {}

    TakeOffVerdict Run()
    {
        FindFloors();
        FExit = FFloors.size();
        FReach = TargetSets(FGraph.States.size(), FExit + 1);
        FollowTheAir();
        FWays.assign(FExit + 1, {});
        for (std::size_t floor = 0; floor < FFloors.size(); ++floor) {
            AddWalksAndDrops(floor);
            AddJumps(floor);
        }
        return Widest();
    }

private:
    bool Standing(std::size_t state) const { return !FGraph.States[state].Jump; }

    // Standing states joined by walking, each floor at one height.
    void FindFloors()
    {
        const std::size_t n = FGraph.States.size();
        std::vector<std::size_t> parent(n);
        std::iota(parent.begin(), parent.end(), std::size_t{0});
        const auto root = [&parent](std::size_t s) {
            while (parent[s] != s) {
                parent[s] = parent[parent[s]];
                s = parent[s];
            }
            return s;
        };
        for (std::size_t s = 0; s < n; ++s) {
            if (!Standing(s)) {
                continue;
            }
            for (std::size_t c = 0; c < HeroKeyChoices.size(); ++c) {
                const int32_t t = FGraph.NextOf(s, c);
                // A step off an edge can land at once, a pixel higher: a
                // drop to another floor, not a walk along this one.
                if (!HeroKeyChoices[c].Up && t >= 0 && Standing(static_cast<std::size_t>(t)) &&
                    FGraph.States[static_cast<std::size_t>(t)].Y == FGraph.States[s].Y) {
                    parent[root(static_cast<std::size_t>(t))] = root(s);
                }
            }
        }
        std::vector<int32_t> floorOfRoot(n, -1);
        for (std::size_t s = 0; s < n; ++s) {
            if (!Standing(s)) {
                continue;
            }
            int32_t& id = floorOfRoot[root(s)];
            if (id < 0) {
                id = static_cast<int32_t>(FFloors.size());
                FFloors.push_back(Floor{FGraph.States[s].Y, INT_MAX, INT_MIN, {}});
            }
            FFloorOf[s] = id;
            Floor& floor = FFloors[static_cast<std::size_t>(id)];
            floor.FromX = std::min(floor.FromX, FGraph.States[s].X);
            floor.ToX = std::max(floor.ToX, FGraph.States[s].X);
            floor.States.push_back(s);
        }
        // On his feet his speed of fall plays no part, so one state a
        // position stands for all there.
        const auto x = [this](std::size_t s) { return FGraph.States[s].X; };
        for (Floor& floor : FFloors) {
            std::sort(floor.States.begin(), floor.States.end(),
                      [&x](std::size_t a, std::size_t b) { return x(a) < x(b); });
            floor.States.erase(std::unique(floor.States.begin(), floor.States.end(),
                                           [&x](std::size_t a, std::size_t b) { return x(a) == x(b); }),
                               floor.States.end());
        }
    }

    // Adds where a step to t can still end: its floor, the exit, or for a
    // step into the air whatever that air state can reach. True when into
    // gained a target.
    bool MarkStep(std::size_t into, int32_t t)
    {
        if (t == ScreenGraph::Exit) {
            return FReach.Set(into, FExit);
        }
        if (t < 0) {
            return false;
        }
        const auto next = static_cast<std::size_t>(t);
        return Standing(next) ? FReach.Set(into, static_cast<std::size_t>(FFloorOf[next])) : FReach.Merge(into, next);
    }

    // The states in the air, the fastest falling first, and those of one
    // speed in the order met: the states a run of them leads to lie close
    // together in the map, so following them walks through memory rather
    // than jumping about it. Speeds of fall are few, so the states are dealt
    // into one bucket a speed and only the buckets are sorted.
    std::vector<std::size_t> AirFastestFirst() const
    {
        std::unordered_map<uint64_t, std::size_t> bucketOfSpeed;
        std::vector<double> speeds;
        std::vector<std::size_t> count;
        std::vector<std::size_t> bucketOf(FGraph.States.size());
        uint64_t lastKey = 0;
        std::size_t lastBucket = SIZE_MAX;
        for (std::size_t s = 0; s < FGraph.States.size(); ++s) {
            if (Standing(s)) {
                continue;
            }
            // Adding zero makes -0 the same speed as 0.
            const double speed = FGraph.States[s].VelY + 0.0;
            const auto key = std::bit_cast<uint64_t>(speed);
            if (lastBucket == SIZE_MAX || key != lastKey) {
                const auto [at, added] = bucketOfSpeed.emplace(key, speeds.size());
                if (added) {
                    speeds.push_back(speed);
                    count.push_back(0);
                }
                lastKey = key;
                lastBucket = at->second;
            }
            bucketOf[s] = lastBucket;
            ++count[lastBucket];
        }
        std::vector<std::size_t> byFall(speeds.size());
        std::iota(byFall.begin(), byFall.end(), std::size_t{0});
        std::sort(byFall.begin(), byFall.end(),
                  [&speeds](std::size_t a, std::size_t b) { return speeds[a] > speeds[b]; });
        std::vector<std::size_t> next(speeds.size());
        std::size_t at = 0;
        for (const std::size_t bucket : byFall) {
            next[bucket] = at;
            at += count[bucket];
        }
        std::vector<std::size_t> air(at);
        for (std::size_t s = 0; s < FGraph.States.size(); ++s) {
            if (!Standing(s)) {
                air[next[bucketOf[s]]++] = s;
            }
        }
        return air;
    }

    // For every state in the air, the floors he can land on first and
    // whether he can leave the screen before landing. Gravity makes him
    // faster downward every tick in the air, so taking the air states from
    // the fastest falling back settles each before it is needed; should that
    // ever not hold, rounds follow until nothing changes.
    void FollowTheAir()
    {
        const std::vector<std::size_t> air = AirFastestFirst();
        bool ordered = true;
        for (const std::size_t s : air) {
            for (std::size_t c = 0; c < HeroKeyChoices.size(); ++c) {
                const int32_t t = FGraph.NextOf(s, c);
                if (t >= 0 && !Standing(static_cast<std::size_t>(t)) &&
                    FGraph.States[static_cast<std::size_t>(t)].VelY <= FGraph.States[s].VelY) {
                    ordered = false;
                }
                MarkStep(s, t);
            }
        }
        bool grew = !ordered;
        while (grew) {
            grew = false;
            for (const std::size_t s : air) {
                for (std::size_t c = 0; c < HeroKeyChoices.size(); ++c) {
                    grew = MarkStep(s, FGraph.NextOf(s, c)) || grew;
                }
            }
        }
    }

    void AddWalksAndDrops(std::size_t floor)
    {
        std::vector<bool> reached(FExit + 1, false);
        for (const std::size_t s : FFloors[floor].States) {
            for (std::size_t c = 0; c < HeroKeyChoices.size(); ++c) {
                const int32_t t = FGraph.NextOf(s, c);
                if (HeroKeyChoices[c].Up || t == ScreenGraph::Nowhere) {
                    continue;
                }
                if (t == ScreenGraph::Exit) {
                    reached[FExit] = true;
                } else if (Standing(static_cast<std::size_t>(t))) {
                    reached[static_cast<std::size_t>(FFloorOf[static_cast<std::size_t>(t)])] = true;
                } else {
                    for (std::size_t target = 0; target <= FExit; ++target) {
                        reached[target] = reached[target] || FReach.Has(static_cast<std::size_t>(t), target);
                    }
                }
            }
        }
        for (std::size_t target = 0; target <= FExit; ++target) {
            if (reached[target] && target != floor) {
                FWays[floor].push_back(Way{target, NoTiming, TakeOff{}});
            }
        }
    }

    // What a take-off from s by choice c can land on, or leave by.
    bool JumpReaches(std::size_t s, std::size_t c, std::size_t target) const
    {
        const int32_t t = FGraph.NextOf(s, c);
        if (t == ScreenGraph::Exit) {
            return target == FExit;
        }
        if (t < 0) {
            return false;
        }
        const auto next = static_cast<std::size_t>(t);
        if (Standing(next)) {
            return static_cast<std::size_t>(FFloorOf[next]) == target;
        }
        return FReach.Has(next, target);
    }

    // For each other floor and the exit, the longest run of neighbouring
    // positions on this floor from which pressing Up gets there, with the
    // arrow held the same way all along the run.
    void AddJumps(std::size_t floor)
    {
        const Floor& from = FFloors[floor];
        std::vector<TakeOff> best(FExit + 1);
        for (std::size_t c = 0; c < HeroKeyChoices.size(); ++c) {
            if (!HeroKeyChoices[c].Up) {
                continue;
            }
            std::vector<TakeOff> run(FExit + 1);
            int32_t lastX = INT_MIN;
            for (const std::size_t s : from.States) {
                const int32_t x = FGraph.States[s].X;
                const bool next = x == lastX + 1;
                lastX = x;
                for (std::size_t target = 0; target <= FExit; ++target) {
                    TakeOff& r = run[target];
                    if (target == floor || !JumpReaches(s, c, target)) {
                        r.Ticks = 0;
                        continue;
                    }
                    if (r.Ticks == 0 || !next) {
                        r = TakeOff{0, x, x, from.Y, HeroKeyChoices[c]};
                    }
                    ++r.Ticks;
                    r.ToX = x;
                    if (r.Ticks > best[target].Ticks) {
                        best[target] = r;
                    }
                }
            }
        }
        for (std::size_t target = 0; target <= FExit; ++target) {
            if (best[target].Ticks == 0) {
                continue;
            }
            TakeOff jump = best[target];
            jump.ToExit = target == FExit;
            if (!jump.ToExit) {
                jump.TargetY = FFloors[target].Y;
                jump.TargetFromX = FFloors[target].FromX;
                jump.TargetToX = FFloors[target].ToX;
            }
            FWays[floor].push_back(Way{target, jump.Ticks, jump});
        }
    }

    // The way from the starts to the exit whose narrowest jump is widest.
    TakeOffVerdict Widest() const
    {
        std::vector<int> width(FExit + 1, 0);
        std::vector<const Way*> cameBy(FExit + 1, nullptr);
        std::vector<std::size_t> cameFrom(FExit + 1, 0);
        std::priority_queue<std::pair<int, std::size_t>> open;
        const auto reach = [&](std::size_t node, int w, const Way* by, std::size_t fromNode) {
            if (w > width[node]) {
                width[node] = w;
                cameBy[node] = by;
                cameFrom[node] = fromNode;
                open.push({w, node});
            }
        };
        for (std::size_t s = 0; s < FGraph.StartCount; ++s) {
            for (std::size_t target = 0; target <= FExit; ++target) {
                const bool starts = Standing(s) ? static_cast<std::size_t>(FFloorOf[s]) == target
                                                : FReach.Has(s, target);
                if (starts) {
                    reach(target, NoTiming, nullptr, target);
                }
            }
        }
        while (!open.empty()) {
            const auto [w, node] = open.top();
            open.pop();
            if (w < width[node] || node == FExit) {
                continue;
            }
            for (const Way& way : FWays[node]) {
                reach(way.To, std::min(w, way.Ticks), &way, node);
            }
        }
        TakeOffVerdict verdict;
        verdict.Judged = width[FExit] > 0;
        verdict.JumpNeeded = verdict.Judged && width[FExit] != NoTiming;
        if (!verdict.JumpNeeded) {
            return verdict;
        }
        // Of the jumps as narrow as the way, the first he meets.
        for (std::size_t node = FExit; cameBy[node] != nullptr; node = cameFrom[node]) {
            if (cameBy[node]->Ticks == width[FExit]) {
                verdict.Tightest = cameBy[node]->Jump;
            }
        }
        return verdict;
    }

    const ScreenGraph& FGraph;
    std::vector<int32_t> FFloorOf;
    std::vector<Floor> FFloors;
    std::size_t FExit = 0;
    TargetSets FReach{0, 0};
    std::vector<std::vector<Way>> FWays;
};

}  // namespace

TakeOffVerdict TightestTakeOff(const ScreenGraph& graph)
{
    // A map that fills the search's bound exactly is left unjudged too.
    if (!graph.Explored || graph.States.size() >= ScreenGraph::MaxStates) {
        return {};
    }
    return Judge(graph).Run();
}

}  // namespace ulvaren::tools
