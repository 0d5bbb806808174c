// SPDX-License-Identifier: MIT
// The hero's states that a search over his moves has met, each with the
// number it was met as.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulvaren::tools {

// The hero's state that his movement depends on.
struct HeroState {
    int32_t X = 20;
    int32_t Y = 144;
    bool Jump = false;
    double VelY = 0.0;
    friend bool operator<(const HeroState& a, const HeroState& b);
};

// A screen's search meets tens of thousands of states and looks each up six
// times: an open-addressed table, kept from screen to screen, makes that a
// hash and a probe or two, where a tree spent most of the check's time
// comparing, allocating and freeing. Two states are the same when the order
// above finds them equal: the same position and jump, the same bits of speed.
//
// A step moves him at most a pixel sideways, so the states one state leads
// to mostly differ in x alone. Neighbouring x of the same height, jump and
// speed share a run of slots, so those look-ups share a line of the cache
// rather than each waiting for memory of its own.
class HeroStateSet {
public:
    static constexpr int32_t Absent = -1;

    HeroStateSet() : FSlots(InitialSlots) {}

    [[nodiscard]] std::size_t Size() const { return FSize; }

    // Empties the set and keeps its table; a slot marked by an earlier use
    // counts as free.
    void Clear()
    {
        FSize = 0;
        if (++FMark == 0) {
            std::fill(FSlots.begin(), FSlots.end(), Slot{});
            FMark = 1;
        }
    }

    // The number the state was added with, or Absent.
    [[nodiscard]] int32_t Find(const HeroState& state) const
    {
        const Slot& slot = FSlots[Locate(FSlots, FMark, state)];
        return slot.Mark == FMark ? slot.Number : Absent;
    }

    // Adds a state the set does not hold yet.
    void Add(const HeroState& state, int32_t number)
    {
        if ((FSize + 1) * 2 > FSlots.size()) {
            Grow();
        }
        FSlots[Locate(FSlots, FMark, state)] = Slot{FMark, number, state};
        ++FSize;
    }

private:
    static constexpr std::size_t InitialSlots = 1024;  // a power of two
    static constexpr unsigned RunBits = 2;             // 1 << RunBits neighbouring x a run

    struct Slot {
        uint32_t Mark = 0;  // in the set when it is the set's current mark
        int32_t Number = Absent;
        HeroState State;
    };

    static bool Same(const HeroState& a, const HeroState& b)
    {
        return a.X == b.X && a.Y == b.Y && a.Jump == b.Jump &&
               std::bit_cast<uint64_t>(a.VelY) == std::bit_cast<uint64_t>(b.VelY);
    }

    // The run from everything but the low bits of x, the slot in the run
    // from those.
    static uint64_t Hash(const HeroState& s)
    {
        const auto x = static_cast<uint32_t>(s.X);
        uint64_t h = (uint64_t{x >> RunBits} << 32 | static_cast<uint32_t>(s.Y)) ^
                     (std::bit_cast<uint64_t>(s.VelY) * 0x9E3779B97F4A7C15ULL) ^ (s.Jump ? 0x5555ULL : 0);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBULL;
        h ^= h >> 31;
        return h << RunBits | (x & ((1U << RunBits) - 1));
    }

    // The slot holding the state, or the free one where it belongs.
    static std::size_t Locate(const std::vector<Slot>& slots, uint32_t mark, const HeroState& state)
    {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = Hash(state) & mask;; i = (i + 1) & mask) {
            if (slots[i].Mark != mark || Same(slots[i].State, state)) {
                return i;
            }
        }
    }

    void Grow()
    {
        std::vector<Slot> bigger(FSlots.size() * 2);
        for (const Slot& slot : FSlots) {
            if (slot.Mark == FMark) {
                bigger[Locate(bigger, FMark, slot.State)] = slot;
            }
        }
        FSlots = std::move(bigger);
    }

    std::vector<Slot> FSlots;
    std::size_t FSize = 0;
    uint32_t FMark = 1;
};

}  // namespace ulvaren::tools
