// SPDX-License-Identifier: MIT
// What the game goes on without is named on standard error, with where it
// was looked for; the game itself carries on as it always did.
#include "GameHarness.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(MissingData, TitlePictureComesFromTheStartFolderThenTheGameFolder)
{
    struct Case {
        const char* Name;
        bool InStart;
        bool InGame;
        int Width;  // of the picture loaded, 0 for none
    };
    // The start folder's picture is 10 wide, the game folder's 20.
    const Case cases[] = {
        {"start folder only", true, false, 10},
        {"game folder only", false, true, 20},
        {"both: the start folder wins", true, true, 10},
        {"neither", false, false, 0},
    };
    for (const Case& c : cases) {
        TempDir game;
        TempDir start;
        if (c.InStart) {
            start.Write("VORNACK.PIC", SolidSprite(10, 4, 40));
        }
        if (c.InGame) {
            game.Write("VORNACK.PIC", SolidSprite(20, 4, 2));
        }
        CaptureStderr();
        std::string err;
        {
            GameHarness h(game.Path(), start.Path(), {.WithText = false});
            err = GetCapturedStderr();
            EXPECT_EQ(h.P().FTitleSpr().W, c.Width) << c.Name;
            EXPECT_TRUE(h.Messages().empty()) << c.Name;
        }
        if (c.Width != 0) {
            EXPECT_EQ(err, "") << c.Name;
        } else {
            EXPECT_EQ(err, "ulvaren: title picture VORNACK.PIC not found in " + start.Path().string() + " nor in " +
                               game.Path().string() + "; the title shows its texts alone\n");
        }
    }
}

TEST(MissingData, GameStartNamesAMissingSpriteFolderOrFirstLevel)
{
    struct Case {
        const char* Name;
        bool SpriteFolder;
        bool FirstLevel;
        std::vector<std::string> Lines;  // each with the game folder after it
        bool Unsearchable = false;       // the sprite folder of mode 644, the game played by another user
    };
    const Case cases[] = {
        {"all there", true, true, {}},
        {"no sprite folder", false, true,
         {"ulvaren: sprite folder SPRITES.NEW not found in @; the sprites are looked for in that folder itself"}},
        {"no first level", true, false, {"ulvaren: LEVEL1.SF! not found in the game folder @"}},
        {"sprite folder not searchable", true, true,
         {"ulvaren: sprite folder SPRITES.NEW in @ cannot be read: Permission denied; no sprite loads"}, true},
    };
    std::string notRun;
    for (const Case& c : cases) {
        TempDir game;
        game.Write("VORNACK.PIC", SolidSprite(10, 4, 40));
        if (c.SpriteFolder) {
            game.Write("SPRITES.NEW/hero01.IMG", SolidSprite(30, 24, 40));
        }
        if (c.FirstLevel) {
            game.Write("LEVEL1.SF!", ScreenRecord(FloorTiles(), {}));
        }
        std::string expected;
        for (std::string line : c.Lines) {
            line.replace(line.find('@'), 1, game.Path().string());
            expected += line + "\n";
        }
        const auto start = [&] {
            GameHarness h(game.Path(), {}, {.WithText = false});
            CaptureStderr();
            h.StartGame();
            EXPECT_EQ(GetCapturedStderr(), expected) << c.Name;
        };
        if (c.Unsearchable) {
            fs::permissions(game.Path() / "SPRITES.NEW", fs::perms(0644));
            notRun = RunWithoutRoot(start);
            fs::permissions(game.Path() / "SPRITES.NEW", fs::perms(0755));
        } else {
            start();
        }
        GameHarness h(game.Path(), {}, {.WithText = false});
        h.StartGame();
        // The box keeps its own words.
        if (!c.FirstLevel) {
            ASSERT_EQ(h.Messages().size(), 1U);
            EXPECT_EQ(h.Messages()[0], "File LEVEL1.SF! not found");
        } else {
            EXPECT_TRUE(h.Messages().empty()) << c.Name;
        }
    }
    if (!notRun.empty()) {
        GTEST_SKIP() << "the folder that cannot be searched was not tried: " << notRun;
    }
}

// The name rules (backslashes, letter case) are for names from the data: a
// backslash in the name of the folder the player put the game in is part of
// that name.
TEST(MissingData, ABackslashInTheGameFolderNameIsNoSeparator)
{
    TempDir dir;
    const std::string folder = "Ulvaren\\levels";
    dir.Write(folder + "/VORNACK.PIC", SolidSprite(10, 4, 40));
    dir.Write(folder + "/LEVEL1.SF!", ScreenRecord(FloorTiles(), {{100, 144, 1}}));
    dir.Write(folder + "/LEVEL1.ITM", "tile.IMG");
    dir.Write(folder + "/LEVEL1.STF", "wolf.IMG");
    dir.Write(folder + "/SPRITES.NEW/tile.IMG", SolidSprite(32, 25, 7));
    dir.Write(folder + "/SPRITES.NEW/wolf.IMG", SolidSprite(20, 24, 9));
    GameHarness h(dir.Path() / folder, {}, {.WithText = false});
    CaptureStderr();
    h.StartGame();
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_TRUE(h.Messages().empty());
    auto& p = h.P();
    EXPECT_EQ(p.FSprCount(), 1);
    EXPECT_EQ(p.FESprCount(), 1);
    EXPECT_EQ(p.FBgSpr()[1].W, 32);
    EXPECT_EQ(p.FEnemySpr()[1].W, 20);
}

}  // namespace
}  // namespace ulvaren::test
