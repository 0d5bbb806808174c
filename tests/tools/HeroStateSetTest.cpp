// SPDX-License-Identifier: MIT
// The table of hero states the level check's search keeps from screen to
// screen: a state found is the one added, under its own number, through the
// table's growth and through more screens than its marks can count.
#include "HeroStateSet.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

using tools::HeroState;
using tools::HeroStateSet;

// Neighbours in x, the same place jumping or not, and speeds that differ
// in their bits alone (0 and -0) are all different states.
HeroStateSet::List ManyStates()
{
    HeroStateSet::List states;
    for (int32_t x = -40; x < 290; x += 3) {
        for (int32_t y = 0; y < 168; y += 7) {
            for (const double velY : {0.0, -0.0, -10.0, 4.95}) {
                states.push_back(HeroState{x, y, false, velY});
                states.push_back(HeroState{x, y, true, velY});
            }
        }
    }
    return states;
}

TEST(HeroStateSet, FindsEachStateUnderItsNumberThroughGrowth)
{
    const HeroStateSet::List states = ManyStates();
    HeroStateSet set;
    HeroStateSet::List added;
    for (const HeroState& s : states) {
        ASSERT_EQ(set.Find(s, added), HeroStateSet::Absent);
        added.push_back(s);
        set.Add(static_cast<int32_t>(added.size() - 1), added);
    }
    ASSERT_EQ(set.Size(), states.size());
    for (std::size_t n = 0; n < states.size(); ++n) {
        EXPECT_EQ(set.Find(states[n], added), static_cast<int32_t>(n));
    }
    EXPECT_EQ(set.Find(HeroState{1, 1, false, 0.0}, added), HeroStateSet::Absent);
}

// A level longer than the marks count: what an earlier screen left in the
// table must never be found on a later one.
TEST(HeroStateSet, AClearedSetHoldsNothingOfEarlierScreens)
{
    const HeroStateSet::List first = ManyStates();
    HeroStateSet set;
    for (std::size_t n = 0; n < first.size(); ++n) {
        set.Add(static_cast<int32_t>(n), first);
    }
    HeroStateSet::List screen;
    for (int32_t n = 0; n < 70000; ++n) {
        set.Clear();
        for (std::size_t k = 0; k < first.size(); k += first.size() / 16) {
            ASSERT_EQ(set.Find(first[k], first), HeroStateSet::Absent) << "screen " << n << ", state " << k;
        }
        screen.assign({HeroState{n % 300, n % 160, true, 1.1}});
        set.Add(0, screen);
        ASSERT_EQ(set.Find(screen.front(), screen), 0) << "screen " << n;
    }
}

}  // namespace
}  // namespace ulvaren::test
