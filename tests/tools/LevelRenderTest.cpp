// SPDX-License-Identifier: MIT
// ulvaren-level render and render-screen: the map sheet's layout, and tiles,
// enemies and hero drawn where the game draws them.
#include "LevelFixture.h"
#include "PngRead.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

using Rgb = std::array<uint8_t, 3>;
const Rgb TileRed{0xAA, 0x00, 0x00};
const Rgb EnemyGreen{0x00, 0xAA, 0x00};
const Rgb HeroYellow{0xFF, 0xFF, 0x55};
const Rgb Black{0, 0, 0};
const Rgb GapGrey{0x40, 0x40, 0x40};

Rgb PixelAt(const tools::RgbaImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

// Three screens: a floor; a floor with an enemy; a floor with a tile in the top row.
void ThreeScreens(const LevelFolder& folder)
{
    std::vector<uint8_t> top = FloorTiles(1);
    top[5] = 1;
    folder.Level(1, FloorScreen() + Bytes(ScreenRecord(FloorTiles(1), {{100, 144, 1}})) + Bytes(ScreenRecord(top, {})));
}

TEST(LevelRender, MapSheetPlacesScreensInAGrid)
{
    LevelFolder folder;
    ThreeScreens(folder);
    const std::string png = (folder.Dir.Path() / "map.png").string();
    const ToolRun r = RunLevel({"render", folder.Path(), "1", png});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const tools::RgbaImage sheet = tools::ReadPng(png);
    ASSERT_EQ(sheet.Width, 3 * 320 + 2 * 2);
    ASSERT_EQ(sheet.Height, 200);

    struct Probe {
        const char* What;
        int X;
        int Y;
        Rgb Colour;
    };
    const Probe probes[] = {
        {"floor tile of screen 1", 5, 170, TileRed},
        {"hero at his start on screen 1", 25, 150, HeroYellow},
        {"empty cell of screen 1", 25, 100, Black},
        {"gap between screens 1 and 2", 320, 50, GapGrey},
        {"enemy of screen 2", 322 + 105, 150, EnemyGreen},
        {"no hero on screen 2", 322 + 25, 150, Black},
        {"top-row tile of screen 3", 644 + 5 * 31 + 3, 3, TileRed},
        {"free top-row cell of screen 3", 644 + 3, 3, Black},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(PixelAt(sheet, p.X, p.Y), p.Colour) << p.What;
    }

    ASSERT_EQ(RunLevel({"render", folder.Path(), "1", png, "--columns", "2"}).Status, 0);
    const tools::RgbaImage grid = tools::ReadPng(png);
    ASSERT_EQ(grid.Width, 2 * 320 + 2);
    ASSERT_EQ(grid.Height, 2 * 200 + 2);
    EXPECT_EQ(PixelAt(grid, 5 * 31 + 3, 202 + 3), TileRed) << "screen 3 starts the second row";
}

TEST(LevelRender, OneScreenAtTwiceItsSize)
{
    LevelFolder folder;
    ThreeScreens(folder);
    const std::string png = (folder.Dir.Path() / "screen.png").string();
    const ToolRun r = RunLevel({"render-screen", folder.Path(), "1", "2", png});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const tools::RgbaImage image = tools::ReadPng(png);
    ASSERT_EQ(image.Width, 640);
    ASSERT_EQ(image.Height, 400);
    EXPECT_EQ(PixelAt(image, 2 * 100, 2 * 144), EnemyGreen);
    EXPECT_EQ(PixelAt(image, 2 * 100 - 1, 2 * 144), Black) << "the enemy's left edge";
    EXPECT_EQ(PixelAt(image, 2 * 119 + 1, 2 * 167 + 1), EnemyGreen) << "the enemy's bottom-right pixel, doubled";
}

TEST(LevelRender, FaultsExitWithOne)
{
    LevelFolder folder;
    ThreeScreens(folder);
    const std::string png = (folder.Dir.Path() / "x.png").string();
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    const Case cases[] = {
        {{"render-screen", folder.Path(), "1", "4", png}, "LEVEL1.SF!: has 3 screens, no screen 4"},
        {{"render", folder.Path(), "2", png}, "LEVEL2.SF!: no such file"},
        {{"render", folder.Path() + "/none", "1", png}, "no such folder"},
    };
    for (const Case& c : cases) {
        const ToolRun r = RunLevel(c.Args);
        EXPECT_EQ(r.Status, 1) << c.Message;
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    }
    folder.Level(2, "");
    const ToolRun empty = RunLevel({"render", folder.Path(), "2", png});
    EXPECT_EQ(empty.Status, 1);
    EXPECT_NE(empty.Err.find("LEVEL2.SF!: the level has no screens"), std::string::npos) << empty.Err;
}

}  // namespace
}  // namespace ulvaren::test
