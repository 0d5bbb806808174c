// SPDX-License-Identifier: MIT
// The hero's walk: walking frames and turns, walls, the drop off a ledge, the
// left bound, both arrows held, and the right edge that brings the next screen.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace ulvaren::test {
namespace {

void Place(GameHarness& h, int32_t x, char16_t dir, int frame)
{
    h.P().FX() = x;
    h.P().FDir() = dir;
    h.P().FCurImg() = static_cast<uint8_t>(frame);
}

TEST(HeroWalk, FramesAndTurnsOnOpenGround)
{
    struct Case {
        uint16_t Key;
        char16_t Dir;
        int Frame;
        std::vector<int> Frames;  // after each tick
        char16_t EndDir;
    };
    const Case cases[] = {
        {vk::Right, DIR_FW, 1, {2, 3, 4, 5, 6, 7, 8, 1, 2}, DIR_FW},
        {vk::Left, DIR_BW, 11, {12, 13, 14, 15, 16, 17, 18, 11, 12}, DIR_BW},
        // The turn shows the twin frame's successor on the same step.
        {vk::Right, DIR_BW, 15, {6, 7}, DIR_FW},
        {vk::Left, DIR_FW, 5, {16, 17}, DIR_BW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Frame);
        TempDir dir;
        GameHarness h(dir.Path(), {}, {1920, 1080, false});
        EnterPlay(h, FloorTiles());
        Place(h, 100, c.Dir, c.Frame);
        h.KeyDown(c.Key);
        std::vector<int> frames;
        for (std::size_t i = 0; i < c.Frames.size(); ++i) {
            h.Tick();
            frames.push_back(h.P().FCurImg());
        }
        EXPECT_EQ(frames, c.Frames);
        EXPECT_EQ(h.P().FDir(), c.EndDir);
        const int step = c.Key == vk::Right ? 1 : -1;
        EXPECT_EQ(h.P().FX(), 100 + step * static_cast<int>(c.Frames.size()));
        EXPECT_EQ(h.P().FY(), 144);
        EXPECT_EQ(h.P().FLastX(), h.P().FX());
    }
}

TEST(HeroWalk, WallsStopTheStepAndTheTurn)
{
    struct Case {
        const char* Name;
        std::vector<uint8_t> Tiles;
        bool Forward;
        bool Air;
        int32_t X, Y;
        char16_t Dir;
        int Frame;
        int Steps;
        int32_t EndX;
        char16_t EndDir;
        int EndFrame;
    };
    // Row 6 holds the hero's own height on the ground (his top at 144 probes
    // 12 higher); in the air the probe is at his top, here y 120, also row 6.
    const std::vector<uint8_t> wallRight = Cells({63, 71, 72, 73, 74, 75});
    const std::vector<uint8_t> wallLeft = Cells({61, 71, 72, 73, 74, 75});
    const Case cases[] = {
        {"ground, right", wallRight, true, false, 30, 144, DIR_FW, 1, 10, 37, DIR_FW, 8},
        {"ground, right, facing left", wallRight, true, false, 37, 144, DIR_BW, 13, 1, 37, DIR_BW, 13},
        {"ground, left", wallLeft, false, false, 30, 144, DIR_BW, 11, 10, 25, DIR_BW, 16},
        {"ground, left, facing right", wallLeft, false, false, 25, 144, DIR_FW, 3, 1, 25, DIR_FW, 3},
        {"air, right", wallRight, true, true, 30, 120, DIR_FW, 21, 10, 37, DIR_FW, 21},
        {"air, left", wallLeft, false, true, 30, 120, DIR_FW, 21, 10, 25, DIR_FW, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        GameHarness h(dir.Path(), {}, {1920, 1080, false});
        EnterPlay(h, c.Tiles);
        Place(h, c.X, c.Dir, c.Frame);
        h.P().FY() = c.Y;
        h.P().FHeroJump() = c.Air;
        for (int i = 0; i < c.Steps; ++i) {
            if (c.Forward) {
                h.P().MoveForward();
            } else {
                h.P().MoveBackward();
            }
        }
        EXPECT_EQ(h.P().FX(), c.EndX);
        EXPECT_EQ(h.P().FDir(), c.EndDir);
        EXPECT_EQ(h.P().FCurImg(), c.EndFrame);
        EXPECT_EQ(h.P().FY(), c.Y);
        EXPECT_EQ(h.P().FHeroJump(), c.Air);
    }
}

TEST(HeroWalk, DropsOffALedgeFivePixelsOn)
{
    struct Case {
        uint16_t Key;
        std::vector<uint8_t> Tiles;
        int32_t X;
        char16_t Dir;
        int Frame;
        int Ticks;      // the last one drops
        int32_t DropX;  // where the drop puts him
        int DropFrame;  // his frame at the drop, before the update draws the air frame
    };
    const Case cases[] = {
        // Floor under columns 0 to 2: the ground probe at his own x finds
        // column 3 free once he stands at 78.
        {vk::Right, Cells({71, 72, 73}), 75, DIR_FW, 1, 4, 83, 4},
        // Floor under columns 2 to 9: free under column 1 from x 46 down.
        {vk::Left, Cells({73, 74, 75, 76, 77, 78, 79, 80}), 50, DIR_BW, 11, 5, 41, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        TempDir dir;
        GameHarness h(dir.Path(), {}, {1920, 1080, false});
        EnterPlay(h, c.Tiles);
        Place(h, c.X, c.Dir, c.Frame);
        h.KeyDown(c.Key);
        h.Tick(c.Ticks - 1);
        EXPECT_FALSE(h.P().FHeroJump());
        h.KeyUp(c.Key);
        if (c.Key == vk::Right) {
            h.P().MoveForward();
        } else {
            h.P().MoveBackward();
        }
        EXPECT_EQ(h.P().FX(), c.DropX);
        EXPECT_TRUE(h.P().FHeroJump());
        EXPECT_EQ(h.P().FVelY(), 0.0);
        EXPECT_EQ(h.P().FCurImg(), c.DropFrame) << "the drop keeps his frame";
        EXPECT_EQ(h.P().FDir(), c.Dir);
        h.P().RenderFrame();
        EXPECT_EQ(h.P().FY(), 145) << "a fall from rest: 1 pixel on the first update";
        EXPECT_EQ(h.P().FCurImg(), c.Dir == DIR_FW ? 21 : 22);
    }
}

TEST(HeroWalk, LeftBoundAtXOneOnTheGroundOnly)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, FloorTiles());
    Place(h, 2, DIR_BW, 11);
    h.KeyDown(vk::Left);
    h.Tick();
    EXPECT_EQ(h.P().FX(), 1);
    EXPECT_EQ(h.P().FCurImg(), 12);
    h.Tick();
    EXPECT_EQ(h.P().FX(), 1);
    EXPECT_EQ(h.P().FCurImg(), 12);

    h.P().FY() = 100;
    h.P().FHeroJump() = true;
    h.P().MoveBackward();
    h.P().MoveBackward();
    EXPECT_EQ(h.P().FX(), -1) << "no bound in the air";
}

TEST(HeroWalk, BothArrowsHeldKeepHisPlaceFacingRight)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {1920, 1080, false});
    EnterPlay(h, FloorTiles());
    Place(h, 100, DIR_FW, 1);
    h.KeyDown(vk::Left);
    h.KeyDown(vk::Right);
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        h.Tick();
        frames.push_back(h.P().FCurImg());
        EXPECT_EQ(h.P().FX(), 100);
        EXPECT_EQ(h.P().FDir(), DIR_FW);
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 5, 7, 1}));
}

// A game folder whose level 1 has two screens: a floor of tile 1, then a
// floor of tile 2 with one enemy.
class RightEdge : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<uint8_t> file = ScreenRecord(FloorTiles(1), {});
        const std::vector<uint8_t> second = ScreenRecord(FloorTiles(2), {{200, 120, 1}});
        file.insert(file.end(), second.begin(), second.end());
        FDir.Write("LEVEL1.SF!", file);
        FGame.reset();
        FGame = std::make_unique<GameHarness>(FDir.Path(), fs::path{}, HarnessOptions{1920, 1080, false});
        FGame->StartGame();
        ASSERT_TRUE(FGame->P().FLoaded());
        ASSERT_EQ(FGame->P().FX(), 20);
    }

    [[nodiscard]] int ScreenTile() { return (*FGame->P().FGameField())[71]; }

    TempDir FDir;
    std::unique_ptr<GameHarness> FGame;
};

TEST_F(RightEdge, StepFrom280To281BringsTheNextScreen)
{
    for (bool air : {false, true}) {
        SCOPED_TRACE(air);
        if (air) {
            SetUp();
        }
        GameHarness& h = *FGame;
        h.P().FX() = 279;
        h.P().FY() = air ? 100 : 144;
        h.P().FHeroJump() = air;
        h.P().MoveForward();
        ASSERT_EQ(h.P().FX(), 280);
        ASSERT_EQ(ScreenTile(), 1);
        h.P().MoveForward();
        EXPECT_EQ(h.P().FX(), 20);
        EXPECT_EQ(h.P().FLastX(), 20);
        EXPECT_EQ(ScreenTile(), 2);
        EXPECT_EQ(h.P().FActiveEnemys(), 1);
        EXPECT_EQ(h.P().FY(), air ? 100 : 144) << "on the same height";
        EXPECT_EQ(h.P().FHeroJump(), air);
        EXPECT_TRUE(h.Messages().empty());
    }
}

TEST_F(RightEdge, DropBeyond280BringsNoScreenUntilTheNextStep)
{
    GameHarness& h = *FGame;
    (*h.P().FGameField())[80] = 0;
    h.P().FX() = 278;  // standing over the free last cell
    h.KeyDown(vk::Right);
    h.Tick();
    EXPECT_EQ(h.P().FX(), 283);
    EXPECT_TRUE(h.P().FHeroJump());
    EXPECT_EQ(ScreenTile(), 1);
    h.Tick();
    EXPECT_EQ(h.P().FX(), 20);
    EXPECT_EQ(ScreenTile(), 2);
}

}  // namespace
}  // namespace ulvaren::test
