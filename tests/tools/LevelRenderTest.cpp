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
// TileRed and EnemyGreen are the colours of the fixture's tile and enemy palette indices,
// HeroYellow is what the hero frames show, and GapGrey fills the strip between screens on a sheet.
const Rgb TileRed{0xAA, 0x00, 0x00};
const Rgb EnemyGreen{0x00, 0xAA, 0x00};
const Rgb HeroYellow{0xFF, 0xFF, 0x55};
const Rgb Black{0, 0, 0};
const Rgb GapGrey{0x40, 0x40, 0x40};

// Keeps channels 0 to 2 and drops alpha, so probes compare colour alone.
Rgb PixelAt(const tools::RgbaImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

// Three screens: a floor; a floor with an enemy; a floor with a tile in the top row.
void ThreeScreens(const LevelFolder& folder)
{
    std::vector<uint8_t> top = FloorTiles(1);
    // Cells run row by row, ten to a row, so cell 5 is column 5 of the top row. Its 31-pixel-wide
    // tile spans x 155 to 185 and y 0 to 23 of its screen.
    top[5] = 1;
    // Screens 1 and 2 are the very same record bytes: tile-1 floor and one type-1 enemy at (100,
    // 144). Screen 3 adds the top-row tile and holds no enemy.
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
    // One row of three 320x200 screens with a 2-pixel gap between neighbours: 3*320 + 2*2 = 964
    // wide.
    ASSERT_EQ(sheet.Width, 3 * 320 + 2 * 2);
    ASSERT_EQ(sheet.Height, 200);

    struct Probe {
        const char* What;
        int X;
        int Y;
        Rgb Colour;
    };
    // Screen n starts at x = (n - 1) * 322. The 20x24 enemy at (100, 144) covers x 100 to 119 and
    // y 144 to 167, so 322 + 105 lies inside screen 2's enemy. The floor row spans y 168 to 191,
    // and y 170 falls in it.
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

    // With two columns the three screens wrap to 2*320 + 2 = 642 by 2*200 + 2 = 402. Screen 3 then
    // starts the second row at (0, 202), so its top-row tile is probed at (158, 205).
    ASSERT_EQ(RunLevel({"render", folder.Path(), "1", png, "--columns", "2"}).Status, 0);
    const tools::RgbaImage grid = tools::ReadPng(png);
    ASSERT_EQ(grid.Width, 2 * 320 + 2);
    ASSERT_EQ(grid.Height, 2 * 200 + 2);
    EXPECT_EQ(PixelAt(grid, 5 * 31 + 3, 202 + 3), TileRed) << "screen 3 starts the second row";
}

TEST(LevelRender, AScreenRangeDrawsThoseScreensOnly)
{
    LevelFolder folder;
    ThreeScreens(folder);
    const std::string png = (folder.Dir.Path() / "range.png").string();
    const ToolRun r = RunLevel({"render", folder.Path(), "1", png, "--screens", "2-3"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const tools::RgbaImage sheet = tools::ReadPng(png);
    ASSERT_EQ(sheet.Width, 2 * 320 + 2);
    ASSERT_EQ(sheet.Height, 200);
    // With --screens 2-3, screen 2 is drawn at x 0 and screen 3 at x 322. The hero is checked
    // absent there: he is drawn on level screen 1, not on whatever screen comes first on the
    // sheet.
    EXPECT_EQ(PixelAt(sheet, 105, 150), EnemyGreen) << "screen 2 comes first";
    EXPECT_EQ(PixelAt(sheet, 25, 150), Black) << "the hero stands on screen 1 only";
    EXPECT_EQ(PixelAt(sheet, 322 + 5 * 31 + 3, 3), TileRed) << "screen 3 second";

    // The A-B range is also accepted in the --screens=A-B form. A single screen gets no gap, so
    // the sheet is 320 wide.
    ASSERT_EQ(RunLevel({"render", folder.Path(), "1", png, "--screens=1-1"}).Status, 0);
    const tools::RgbaImage first = tools::ReadPng(png);
    EXPECT_EQ(first.Width, 320);
    EXPECT_EQ(PixelAt(first, 25, 150), HeroYellow);

    // A range that holds no screen, or screens the level does not have, is
    // a wrong command line.
    struct Case {
        const char* Range;
        const char* Message;
    };
    // Command-line faults exit with 2, while file faults exit with 1 (see FaultsExitWithOne). In
    // "-2" the part before the dash is empty. In "2" there is no dash at all. The level has 3
    // screens, so "2-4" and "4-4" name screens past its end.
    const Case cases[] = {
        {"3-2", "--screens 3-2 holds no screen: A is after B"},
        {"0-2", "--screens A must be a number from 1"},
        {"2-4", "--screens 2-4: LEVEL1.SF! has 3 screens"},
        {"4-4", "--screens 4-4: LEVEL1.SF! has 3 screens"},
        {"2", "--screens wants a range of screens A-B"},
        {"-2", "--screens A must be a number"},
        {"1-x", "--screens B must be a number"},
    };
    for (const Case& c : cases) {
        const ToolRun bad = RunLevel({"render", folder.Path(), "1", png, "--screens", c.Range});
        EXPECT_EQ(bad.Status, 2) << c.Range;
        EXPECT_NE(bad.Err.find(c.Message), std::string::npos) << c.Range << ": " << bad.Err;
    }
}

TEST(LevelRender, OneScreenAtTwiceItsSize)
{
    LevelFolder folder;
    ThreeScreens(folder);
    const std::string png = (folder.Dir.Path() / "screen.png").string();
    // Draws screen 2 alone at twice its size, so screen pixel (x, y) fills (2x to 2x+1, 2y to
    // 2y+1) of a 640x400 image.
    const ToolRun r = RunLevel({"render-screen", folder.Path(), "1", "2", png});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const tools::RgbaImage image = tools::ReadPng(png);
    ASSERT_EQ(image.Width, 640);
    ASSERT_EQ(image.Height, 400);
    EXPECT_EQ(PixelAt(image, 2 * 100, 2 * 144), EnemyGreen);
    EXPECT_EQ(PixelAt(image, 2 * 100 - 1, 2 * 144), Black) << "the enemy's left edge";
    // The enemy's last pixel (119, 167) becomes the block whose bottom-right corner is (239, 335).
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
    // Each case names an existing folder or file that lacks what is asked for, and exits with 1.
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
    // Too big to write: refused before it is drawn, saying what to do instead.
    std::string huge;
    // 1200 screens are laid out 6 across and 200 down: 6*320 + 5*2 = 1930 wide and 200*200 + 199*2
    // = 40398 high. That is 77,968,140 pixels, over the 67,108,864 limit in the message.
    for (int i = 0; i < 1200; ++i) {
        huge += FloorScreen();
    }
    folder.Level(3, huge);
    const ToolRun big = RunLevel({"render", folder.Path(), "3", png});
    EXPECT_EQ(big.Status, 1);
    EXPECT_NE(big.Err.find("LEVEL3.SF!: a map of its 1200 screens would be 1930x40398 pixels, more than a picture may "
                           "have (67108864); render its screens one at a time with render-screen, or at most 1026 "
                           "at a time with --screens (--screens 1-1026)"),
              std::string::npos)
        << big.Err;
    // The size check comes before drawing, so no PNG is left behind.
    EXPECT_FALSE(fs::exists(png));
    // Two screens fit the limit easily: one row of two, 642 wide.
    const ToolRun part = RunLevel({"render", folder.Path(), "3", png, "--screens", "1199-1200"});
    EXPECT_EQ(part.Status, 0) << part.Err;
    EXPECT_EQ(tools::ReadPng(png).Width, 2 * 320 + 2);
    // An empty LEVEL2.SF! holds no screens, which is a file fault with status 1 rather than an
    // empty picture.
    folder.Level(2, "");
    const ToolRun empty = RunLevel({"render", folder.Path(), "2", png});
    EXPECT_EQ(empty.Status, 1);
    EXPECT_NE(empty.Err.find("LEVEL2.SF!: the level has no screens"), std::string::npos) << empty.Err;
}

// Counts exact colour matches over every pixel. Used to check that sprites are drawn whole and
// only once.
int CountPixels(const tools::RgbaImage& image, const Rgb& colour)
{
    int count = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            count += PixelAt(image, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(LevelTiles, CatalogueShowsEveryTileAndEnemyTypeWithItsNumber)
{
    LevelFolder folder;
    // Two enemy types (64 frames), two tiles of which the second names no file.
    folder.Level(1, FloorScreen(), 64, {"t1.IMG", "gone.IMG"});
    const std::string png = (folder.Dir.Path() / "tiles.png").string();
    const ToolRun r = RunLevel({"tiles", folder.Path(), "1", png});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out,
              "LEVEL1.ITM: 2 tiles\n"
              "  tile 1: t1.IMG, 31x24\n"
              "  tile 2: gone.IMG, missing or empty\n"
              "LEVEL1.STF: 2 enemy types\n"
              "  type 1: f1.IMG, 20x24\n"
              "  type 2: f33.IMG, 20x24\n");
    const tools::RgbaImage picture = tools::ReadPng(png);
    // The one drawn tile and the two enemy frames, whole, as the game draws them.
    EXPECT_EQ(CountPixels(picture, TileRed), 31 * 24);
    EXPECT_EQ(CountPixels(picture, EnemyGreen), 2 * 20 * 24);

    // A later level's catalogue comes from that level's own lists.
    folder.Level(2, FloorScreen(), 32, {"t2.IMG"});
    const ToolRun second = RunLevel({"tiles", folder.Path(), "2", png});
    ASSERT_EQ(second.Status, 0) << second.Err;
    // rfind at position 0 tests the output's prefix; "1 tile" must be singular.
    EXPECT_EQ(second.Out.rfind("LEVEL2.ITM: 1 tile\n  tile 1: t2.IMG, 31x24\n", 0), 0U) << second.Out;

    const ToolRun missing = RunLevel({"tiles", folder.Path() + "/none", "1", png});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("no such folder"), std::string::npos) << missing.Err;
    // Level 0 is a command-line fault and exits with 2.
    EXPECT_EQ(RunLevel({"tiles", folder.Path(), "0", png}).Status, 2);
}

}  // namespace
}  // namespace ulvaren::test
