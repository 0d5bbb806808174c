// SPDX-License-Identifier: MIT
// The collision query: which cell a frame point reads, and what it answers
// outside the map or without one.
#include "GameHarness.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

TEST(FieldItem, PointsToCells)
{
    struct Case {
        int32_t X, Y;
        int Cell;  // 0: outside the map
    };
    const Case cases[] = {
        // The worked points.
        {20, 144, 72}, {20, 156, 72}, {30, 132, 62}, {0, 0, 11}, {15, -1, 1},
        {310, 120, 71}, {-20, 100, 50}, {100, 168, 0},
        // Column and row edges.
        {-16, 0, 10}, {-15, 0, 11}, {15, 0, 11}, {16, 0, 12}, {294, 0, 20}, {295, 0, 21},
        {0, -48, 0}, {0, -47, 1}, {0, 23, 11}, {0, 24, 21}, {0, 167, 81 - 10}, {-15, 168, 81},
        {-16, 168, 80}, {-77, -47, 0}, {-78, 0, 9},
        // Far away and at the limits of the arguments.
        {INT32_MIN, INT32_MIN, 0}, {INT32_MAX, INT32_MAX, 0}, {INT32_MIN, 100, 0}, {100, INT32_MAX, 0},
    };
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    auto& p = h.P();
    p.FGameField() = std::make_unique<TGameField>();
    for (int n = 1; n <= 80; ++n) {
        (*p.FGameField())[n] = static_cast<uint8_t>(100 + n);
    }
    for (const Case& c : cases) {
        const int expected = (c.Cell >= 1 && c.Cell <= 80) ? 100 + c.Cell : 0;
        EXPECT_EQ(p.FieldItem(c.X, c.Y), expected) << "(" << c.X << ", " << c.Y << ")";
    }
}

TEST(FieldItem, NoMapIsFreeEverywhere)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    for (const auto& [x, y] : {std::pair{20, 144}, {0, 0}, {15, -1}, {310, 120}}) {
        EXPECT_EQ(h.P().FieldItem(x, y), 0);
    }
}

}  // namespace
}  // namespace ulvaren::test
