// SPDX-License-Identifier: MIT
// Ticks and paints, once warm, take no memory from the heap: every buffer the
// game draws with is made when the form or a screen is made.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts every call to the replaced global operator new anywhere in the test binary, so an
// allocation on any thread during the measured work shows up in the difference.
std::atomic<long> allocations{0};
}

// Each heap request is counted, then served by malloc. A zero-size request is rounded up to one
// byte so malloc still returns a usable block, and a failed malloc throws bad_alloc as the
// standard operator does.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Both deletes hand blocks back to free, matching the malloc in the counted operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ulvaren::test {
namespace {

// The std::function argument is built at the call site before this body runs, so its own
// allocation is not counted. Only what work itself allocates falls between the two loads.
long AllocationsDuring(const std::function<void()>& work)
{
    const long before = allocations.load();
    work();
    return allocations.load() - before;
}

TEST(Allocation, TitleTicksAndPaintsAllocateNothing)
{
    TempDir dir;
    dir.Write("VORNACK.PIC", SolidSprite(100, 50, 40));
    GameHarness h(dir.Path());
    // A few ticks and a paint come first, so only steady-state frames are measured.
    h.Tick(3);
    h.Paint();
    EXPECT_EQ(AllocationsDuring([&] { h.Tick(70); }), 0);
    EXPECT_EQ(AllocationsDuring([&] { h.Paint(); }), 0);
    // After Alt+Return and one more tick, ticks in full screen are measured as well.
    h.KeyDown(vk::Return, true);
    h.Tick();
    EXPECT_EQ(AllocationsDuring([&] { h.Tick(5); }), 0) << "full screen";
}

TEST(Allocation, PlayTicksWithEnemiesAllocateNothing)
{
    TempDir dir;
    dir.Write("LEVEL1.STF", std::string("e.IMG e.IMG e.IMG e.IMG e.IMG e.IMG e.IMG e.IMG e.IMG e.IMG"));
    dir.Write("LEVEL1.ITM", std::string("t.IMG"));
    dir.Write("SPRITES.NEW/e.IMG", SolidSprite(20, 24, 40));
    dir.Write("SPRITES.NEW/t.IMG", SolidSprite(31, 24, 6));
    dir.Write("SPRITES.NEW/hero01.IMG", SolidSprite(16, 24, 14));
    std::vector<uint8_t> tiles = FloorTiles();
    for (int i = 40; i < 50; ++i) {
        tiles[static_cast<std::size_t>(i)] = 1;
    }
    // Ten cells of tile 1 and five placements give the measured ticks enemies and solid tiles to
    // work through.
    dir.Write("LEVEL1.SF!", ScreenRecord(tiles, {{60, 144, 1}, {120, 144, 1}, {180, 144, 1}, {240, 144, 1}, {100, 72, 1}}));
    GameHarness h(dir.Path());
    h.StartGame();
    h.Tick(2);
    // Holding Right and Space keeps the hero walking and shooting through all sixty measured
    // ticks.
    h.KeyDown(vk::Right);
    h.KeyDown(vk::Space);
    EXPECT_EQ(AllocationsDuring([&] { h.Tick(60); }), 0);
    EXPECT_EQ(AllocationsDuring([&] { h.Paint(); }), 0);
}

}  // namespace
}  // namespace ulvaren::test
