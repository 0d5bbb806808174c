// SPDX-License-Identifier: MIT
// When the windowed backend's timer ticks: on the beat, never a burst of
// catch-up ticks after a delay, a fresh period after a restart.
#include "platform/TickPacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace ulvaren {
namespace {

constexpr int64_t Ms = 1000;

// Runs the pacer of a 30 ms timer enabled at 0, with each tick delivered
// late by the given delay (ms), and returns the times the ticks came (ms).
std::vector<int64_t> TickTimes(const std::vector<int64_t>& lateness)
{
    TickPacer pacer;
    pacer.Follow(true, 30, 1, 0);
    std::vector<int64_t> times;
    for (const int64_t late : lateness) {
        const int64_t now = pacer.DueUs() + late * Ms;
        EXPECT_TRUE(pacer.IsDue(now));
        EXPECT_FALSE(pacer.IsDue(pacer.DueUs() - 1));
        pacer.Fired(now);
        times.push_back(now / Ms);
    }
    return times;
}

TEST(TickPacer, KeepsTheBeatAndNeverMakesUpALostTick)
{
    struct Case {
        const char* Name;
        std::vector<int64_t> Lateness;
        std::vector<int64_t> Times;
    };
    const Case cases[] = {
        {"on time", {0, 0, 0, 0}, {30, 60, 90, 120}},
        // Small delays do not add up: the next tick is back on the beat.
        {"a little late", {2, 1, 0, 3}, {32, 61, 90, 123}},
        {"just under half a period late", {15, 0}, {45, 60}},
        // A long stall is followed by one tick, then a full period.
        {"stalled", {0, 200, 0, 0}, {30, 260, 290, 320}},
        {"just over half a period late", {16, 0}, {46, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<int64_t> times = TickTimes(c.Lateness);
        EXPECT_EQ(times, c.Times);
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], 15) << "a tick hard on the heels of the one before";
        }
    }
}

TEST(TickPacer, RestartsAFreshPeriodWhenEnabledAgainOrRetimed)
{
    TickPacer pacer;
    pacer.Follow(false, 25, 0, 0);
    EXPECT_FALSE(pacer.Running());
    EXPECT_FALSE(pacer.IsDue(1000 * Ms));

    pacer.Follow(true, 30, 1, 100 * Ms);
    EXPECT_EQ(pacer.DueUs(), 130 * Ms);
    pacer.Follow(true, 30, 1, 120 * Ms);  // the same settings: the beat stays
    EXPECT_EQ(pacer.DueUs(), 130 * Ms);

    pacer.Follow(false, 30, 2, 125 * Ms);  // disabled: no tick, however late
    EXPECT_FALSE(pacer.IsDue(500 * Ms));

    pacer.Follow(true, 30, 3, 500 * Ms);
    EXPECT_EQ(pacer.DueUs(), 530 * Ms);

    pacer.Follow(true, 50, 4, 510 * Ms);  // a new interval starts from now
    EXPECT_EQ(pacer.DueUs(), 560 * Ms);
}

}  // namespace
}  // namespace ulvaren
