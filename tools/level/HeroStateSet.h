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
// The table holds each state's number in the caller's list of them, in order
// of adding, and a few bits of its hash that spare nearly every look at a
// different state. A step moves him at most a pixel sideways, so the states
// one state leads to mostly differ in x alone: neighbouring x of the same
// height, jump and speed share a run of slots, so those look-ups share a line
// of the cache rather than each waiting for memory of its own.
class HeroStateSet {
public:
    using List = std::vector<HeroState>;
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

    // The state's number in the list, or Absent.
    [[nodiscard]] int32_t Find(const HeroState& state, const List& list) const
    {
        const Slot& slot = FSlots[Locate(FSlots, FMark, state, list)];
        return slot.Mark == FMark ? slot.Number : Absent;
    }

    // Adds the state at list[number], which the set does not hold yet.
    void Add(int32_t number, const List& list)
    {
        if ((FSize + 1) * 2 > FSlots.size()) {
            Grow(list);
        }
        const HeroState& state = list[static_cast<std::size_t>(number)];
        FSlots[Locate(FSlots, FMark, state, list)] = Slot{FMark, Tag(Hash(state)), number};
        ++FSize;
    }

private:
    static constexpr std::size_t InitialSlots = 1024;  // a power of two
    static constexpr unsigned RunBits = 2;             // 1 << RunBits neighbouring x a run

    struct Slot {
        uint16_t Mark = 0;  // in the set when it is the set's current mark
        uint16_t Tag = 0;
        int32_t Number = Absent;
    };

    static bool Same(const HeroState& a, const HeroState& b)
    {
        return a.X == b.X && a.Y == b.Y && a.Jump == b.Jump &&
               std::bit_cast<uint64_t>(a.VelY) == std::bit_cast<uint64_t>(b.VelY);
    }

    // Everything but the low bits of x picks the run.
    static uint64_t Hash(const HeroState& s)
    {
        uint64_t h = (uint64_t{static_cast<uint32_t>(s.X) >> RunBits} << 32 | static_cast<uint32_t>(s.Y)) ^
                     (std::bit_cast<uint64_t>(s.VelY) * 0x9E3779B97F4A7C15ULL) ^ (s.Jump ? 0x5555ULL : 0);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBULL;
        return h ^ (h >> 31);
    }
    static uint16_t Tag(uint64_t hash) { return static_cast<uint16_t>(hash >> 48); }

    // The slot holding the state, or the free one where it belongs.
    static std::size_t Locate(const std::vector<Slot>& slots, uint16_t mark, const HeroState& state, const List& list)
    {
        const std::size_t mask = slots.size() - 1;
        const uint64_t hash = Hash(state);
        const uint16_t tag = Tag(hash);
        const std::size_t home = hash << RunBits | (static_cast<uint32_t>(state.X) & ((1U << RunBits) - 1));
        for (std::size_t i = home & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.Mark != mark ||
                (slot.Tag == tag && Same(list[static_cast<std::size_t>(slot.Number)], state))) {
                return i;
            }
        }
    }

    void Grow(const List& list)
    {
        std::vector<Slot> bigger(FSlots.size() * 2);
        for (const Slot& slot : FSlots) {
            if (slot.Mark == FMark) {
                bigger[Locate(bigger, FMark, list[static_cast<std::size_t>(slot.Number)], list)] = slot;
            }
        }
        FSlots = std::move(bigger);
    }

    std::vector<Slot> FSlots;
    std::size_t FSize = 0;
    uint16_t FMark = 1;
};

}  // namespace ulvaren::tools
