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
    };
    const Case cases[] = {
        {"all there", true, true, {}},
        {"no sprite folder", false, true,
         {"ulvaren: sprite folder SPRITES.NEW not found in @; the sprites are looked for in that folder itself"}},
        {"no first level", true, false, {"ulvaren: LEVEL1.SF! not found in the game folder @"}},
    };
    for (const Case& c : cases) {
        TempDir game;
        game.Write("VORNACK.PIC", SolidSprite(10, 4, 40));
        if (c.SpriteFolder) {
            game.Write("SPRITES.NEW/hero01.IMG", SolidSprite(30, 24, 40));
        }
        if (c.FirstLevel) {
            game.Write("LEVEL1.SF!", ScreenRecord(FloorTiles(), {}));
        }
        GameHarness h(game.Path(), {}, {.WithText = false});
        CaptureStderr();
        h.StartGame();
        const std::string err = GetCapturedStderr();
        std::string expected;
        for (std::string line : c.Lines) {
            line.replace(line.find('@'), 1, game.Path().string());
            expected += line + "\n";
        }
        EXPECT_EQ(err, expected) << c.Name;
        // The box keeps its own words.
        if (!c.FirstLevel) {
            ASSERT_EQ(h.Messages().size(), 1U);
            EXPECT_EQ(h.Messages()[0], "File LEVEL1.SF! not found");
        } else {
            EXPECT_TRUE(h.Messages().empty()) << c.Name;
        }
    }
}

}  // namespace
}  // namespace ulvaren::test
