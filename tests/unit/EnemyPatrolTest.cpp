// SPDX-License-Identifier: MIT
// The enemies' step: the patrol between its turning points with its walking
// frames, the drift of an enemy whose turning tests both fire, the death
// frames, and an enemy whose frames the level lacks.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <vector>

namespace ulvaren::test {
namespace {

// Enemy frames 1 to count as 2 by 1 sprites that spell their number in two
// hex digits of distinct colours, so the frame drawn can be read back from
// the frame buffer.
class EnemyStep : public ::testing::Test {
protected:
    static constexpr uint8_t Digit0 = 32;  // palette 32 to 47: sixteen distinct hues

    void SetUp() override
    {
        EnterPlay(FGame, {});
        std::set<uint32_t> colours;
        for (int d = 0; d < 16; ++d) {
            colours.insert(P().FPal()[Digit0 + d]);
        }
        ASSERT_EQ(colours.size(), 16U);
    }

    void LoadFrames(int count)
    {
        for (int n = 1; n <= 255; ++n) {
            P().FEnemySpr()[n] =
                TSprite{2, 1, {static_cast<uint8_t>(Digit0 + n / 16), static_cast<uint8_t>(Digit0 + n % 16)}};
        }
        P().FESprCount() = static_cast<uint8_t>(count);
    }

    // The frame drawn at (x, y) of the frame buffer, 0 for none.
    int FrameAt(int x, int y)
    {
        const auto digit = [&](int px) {
            const uint8_t* p = P().FBuf()->ScanLine(y) + 3 * px;
            const uint32_t packed = uint32_t{p[2]} | (uint32_t{p[1]} << 8) | (uint32_t{p[0]} << 16);
            for (int d = 0; d < 16; ++d) {
                if (P().FPal()[Digit0 + d] == packed) {
                    return d;
                }
            }
            return -1;
        };
        const int high = digit(x);
        const int low = digit(x + 1);
        return high < 0 || low < 0 ? 0 : high * 16 + low;
    }

    TForm1Probe& P() { return FGame.P(); }

    TempDir FDir;
    GameHarness FGame{FDir.Path(), {}, {1920, 1080, false}};
};

TEST_F(EnemyStep, PatrolsBetweenItsTurningPointsWithItsWalkingFrames)
{
    struct Case {
        const char* Name;
        std::vector<uint8_t> Tiles;
        int32_t X, Y;
        int32_t Low, High;  // where it turns
    };
    const Case cases[] = {
        // Row 6 solid in columns 0 to 5: the floor ends under x 151; the
        // side limit turns it at 9.
        {"worked patrol", Cells({61, 62, 63, 64, 65, 66}), 100, 120, 9, 151},
        // The right side limit at 291; its probes wrap into column 0 of the
        // rows below. Going left the floor ends under x 20.
        {"right limit", Cells({62, 63, 64, 65, 66, 67, 68, 69, 70, 71}), 260, 120, 20, 291},
    };
    LoadFrames(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EnterPlay(FGame, c.Tiles);
        TEnemy& enemy = PlaceEnemy(FGame, 1, c.X, c.Y);
        int32_t x = c.X;
        int dir = 1;
        for (int i = 0; i < 700; ++i) {
            P().RenderFrame();
            ASSERT_EQ(FrameAt(x, c.Y), i % 8 + 1 + (dir < 0 ? 8 : 0)) << "step " << i;
            x += dir;
            if (x == c.Low || x == c.High) {
                dir = -dir;
            }
            ASSERT_EQ(enemy.EX, x) << "step " << i;
            ASSERT_EQ(enemy.EDirection, dir) << "step " << i;
        }
        EXPECT_EQ(enemy.EY, c.Y);
    }
}

TEST_F(EnemyStep, BothTurningTestsFiringDriftItLeft)
{
    struct Case {
        const char* Name;
        std::vector<uint8_t> Tiles;
    };
    const Case cases[] = {
        {"no floor", {}},
        // Floor under it, a wall on either side in its own row.
        {"boxed in", Cells({53, 54, 55, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EnterPlay(FGame, c.Tiles);
        TEnemy& enemy = PlaceEnemy(FGame, 1, 100, 120);
        P().RenderFrame();
        EXPECT_EQ(enemy.EX, 101);
        EXPECT_EQ(enemy.EDirection, -1);
        for (int32_t x = 100; x > 90; --x) {
            P().RenderFrame();
            EXPECT_EQ(enemy.EX, x);
            EXPECT_EQ(enemy.EDirection, -1);
        }
        EXPECT_EQ(enemy.EY, 120) << "it never falls";
    }
}

TEST_F(EnemyStep, DeathFrames)
{
    struct Case {
        const char* Name;
        uint8_t Type;
        int8_t Direction;
        int Frames;  // loaded in the bank
        std::vector<int> Shown;  // the frame of each step from the kill on
    };
    const Case cases[] = {
        {"forward", 1, 1, 32, {16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23, 23, 24, 24, 24, 24}},
        {"backward", 1, -1, 32, {24, 25, 25, 26, 26, 27, 27, 28, 28, 29, 29, 30, 30, 31, 31, 32, 32, 32, 32}},
        {"type 2 forward", 2, 1, 64, {48, 49, 49, 50, 50, 51, 51, 52, 52, 53, 53, 54, 54, 55, 55, 56, 56, 56, 56}},
        {"beyond the bank", 1, 1, 20, {16, 17, 17, 18, 18, 19, 19, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
        // Frame 256 does not exist: the last frame a bank can hold stands in.
        {"type 8 backward", 8, -1, 255,
         {248, 249, 249, 250, 250, 251, 251, 252, 252, 253, 253, 254, 254, 255, 255, 255, 255, 255, 255}},
        {"type 8 backward, short bank", 8, -1, 250,
         {248, 249, 249, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EnterPlay(FGame, {});
        LoadFrames(c.Frames);
        TEnemy& enemy = PlaceEnemy(FGame, 1, 150, 60, c.Type);
        enemy.EDirection = c.Direction;
        enemy.EDead = true;
        enemy.ECnt = 16;
        std::vector<int> shown;
        std::vector<int> drawn;
        for (std::size_t i = 0; i < c.Shown.size(); ++i) {
            P().RenderFrame();
            shown.push_back(enemy.EImageNum);
            drawn.push_back(FrameAt(150, 60));
        }
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(drawn, c.Shown);
        EXPECT_EQ(enemy.ECnt, 0);
        EXPECT_EQ(enemy.EX, 150) << "a dead enemy never moves";
        EXPECT_EQ(enemy.EDirection, c.Direction);
    }
}

TEST_F(EnemyStep, FramesBeyondTheBankAreUnseenYetTheEnemyWalksAndKills)
{
    LoadFrames(32);  // type 1 only: a type-2 enemy has no frames
    EnterPlay(FGame, Cells({61, 62, 63, 64, 65, 66, 67, 68, 69, 70}));
    TEnemy& enemy = PlaceEnemy(FGame, 1, 100, 120, 2);
    P().FX() = 300;  // out of its reach for now
    P().FY() = 110;
    FGame.Tick();
    EXPECT_EQ(FrameAt(100, 120), 0);
    EXPECT_EQ(enemy.EX, 101);
    EXPECT_EQ(enemy.EImageNum, 34);
    EXPECT_FALSE(P().FHeroDead());

    P().FX() = 110;
    FGame.Tick();
    EXPECT_TRUE(P().FHeroDead());
}

}  // namespace
}  // namespace ulvaren::test
