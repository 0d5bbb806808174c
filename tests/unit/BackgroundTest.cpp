// SPDX-License-Identifier: MIT
// Drawing a screen's tiles into the background bitmap.
#include "GameHarness.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

// The pixel at (x, y) packed as the palette packs colours.
uint32_t PixelAt(const TBitmap& bmp, int x, int y)
{
    // Rows are 24-bit with bytes in blue, green, red order, so p[2] is red.
    const uint8_t* p = bmp.ScanLine(y) + 3 * x;
    return RGBColor(p[2], p[1], p[0]);
}

bool AllBlack(const TBitmap& bmp)
{
    return std::all_of(bmp.Pixels().begin(), bmp.Pixels().end(), [](uint8_t b) { return b == 0; });
}

class Background : public ::testing::Test {
protected:
    Background() : h(dir.Path(), {}, {.WithText = false}), p(h.P())
    {
        // Something on FBack, so black shows it was cleared.
        p.FBack()->Canvas().Brush.Color = RGBColor(9, 9, 9);
        // Filling with (9, 9, 9) means a later all-black result proves RenderBackground cleared
        // the bitmap.
        p.FBack()->Canvas().FillRect({0, 0, GW, GH});
    }
    void SetTiles(const std::vector<std::pair<int, uint8_t>>& cells)
    {
        // A fresh TGameField each time, so cells not listed keep its default value.
        p.FGameField() = std::make_unique<TGameField>();
        for (const auto& [cell, value] : cells) {
            (*p.FGameField())[cell] = value;
        }
    }
    uint32_t Colour(uint8_t index) { return p.FPal()[index]; }

    TempDir dir;
    GameHarness h;
    TForm1Probe& p;
};

TEST_F(Background, BlackWithoutTiles)
{
    p.RenderBackground();
    EXPECT_TRUE(AllBlack(*p.FBack()));
    SetTiles({});
    p.RenderBackground();
    EXPECT_TRUE(AllBlack(*p.FBack()));
}

TEST_F(Background, ValuesAboveFiftyDrawNothingButAreSolid)
{
    p.FBgSpr()[50] = TSprite{31, 24, std::vector<uint8_t>(31 * 24, 4)};
    // Cells run ten to a row, 31 by 24 pixels each. Pixels x 10, 40 and 70 fall in cells 1, 2 and
    // 3, and only cell 3's value 50 is drawn, with sprite 50's colour 4.
    SetTiles({{1, 51}, {2, 255}, {3, 50}});
    p.RenderBackground();
    EXPECT_EQ(PixelAt(*p.FBack(), 10, 10), 0u);
    EXPECT_EQ(PixelAt(*p.FBack(), 40, 10), 0u);
    EXPECT_EQ(PixelAt(*p.FBack(), 70, 10), Colour(4));
    // Value 51 is not drawn yet stays in the field, and FieldItem reports it.
    EXPECT_EQ(p.FieldItem(15, -1), 51);
}

TEST_F(Background, LargeTileLiesUnderItsNeighbours)
{
    // Cell 1 holds a 40 by 30 tile; cells 2 and 11 draw over it, cell 12's
    // tile is transparent but for its last column.
    p.FBgSpr()[1] = TSprite{40, 30, std::vector<uint8_t>(40 * 30, 1)};
    p.FBgSpr()[2] = TSprite{31, 24, std::vector<uint8_t>(31 * 24, 2)};
    std::vector<uint8_t> hollow(31 * 24, 0);
    for (int y = 0; y < 24; ++y) {
        hollow[static_cast<std::size_t>(y * 31 + 30)] = 3;
    }
    p.FBgSpr()[3] = TSprite{31, 24, hollow};
    SetTiles({{1, 1}, {2, 2}, {11, 2}, {12, 3}});
    p.RenderBackground();
    struct Case {
        int X, Y;
        uint8_t Index;
    };
    // (30, 29) lies in cell 11, drawn over the large tile. (31, 24) shows cell 1 through cell 12's
    // transparent pixels, and (61, 24) is cell 12's last column. (40, 24) and (31, 30) lie just
    // past the 40 by 30 tile.
    const Case cases[] = {
        {0, 0, 1}, {30, 23, 1}, {31, 0, 2}, {39, 23, 2}, {0, 24, 2}, {30, 29, 2},
        {31, 24, 1}, {39, 29, 1}, {61, 24, 3}, {40, 24, 0}, {31, 30, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelAt(*p.FBack(), c.X, c.Y), Colour(c.Index)) << "(" << c.X << ", " << c.Y << ")";
    }
}

TEST_F(Background, StripsBeyondTheGridStayBlack)
{
    p.FBgSpr()[7] = TSprite{31, 24, std::vector<uint8_t>(31 * 24, 15)};
    std::vector<std::pair<int, uint8_t>> all;
    // 80 cells fill ten columns by eight rows, which is 310 by 192 pixels. The check below expects
    // black everywhere past that.
    for (int n = 1; n <= 80; ++n) {
        all.emplace_back(n, 7);
    }
    SetTiles(all);
    p.RenderBackground();
    EXPECT_EQ(PixelAt(*p.FBack(), 309, 191), Colour(15));
    for (int y = 0; y < GH; ++y) {
        for (int x = 0; x < GW; ++x) {
            const bool inGrid = x < 310 && y < 192;
            ASSERT_EQ(PixelAt(*p.FBack(), x, y), inGrid ? Colour(15) : 0u) << "(" << x << ", " << y << ")";
        }
    }
}

TEST_F(Background, ScreenLoadDrawsTheNewLevelsTiles)
{
    dir.Write("LEVEL1.ITM", "a.IMG");
    dir.Write("LEVEL2.ITM", "b.IMG");
    dir.Write("SPRITES.NEW/a.IMG", SolidSprite(31, 24, 4));
    dir.Write("SPRITES.NEW/b.IMG", SolidSprite(31, 24, 2));
    dir.Write("LEVEL1.SF!", ScreenRecord(FloorTiles(1), {}));
    dir.Write("LEVEL2.SF!", ScreenRecord(FloorTiles(1), {}));
    h.StartGame();
    EXPECT_EQ(PixelAt(*p.FBack(), 5, 170), Colour(4));
    EXPECT_EQ(PixelAt(*p.FBack(), 5, 100), 0u);
    // LoadScreen redraws with LEVEL2's tiles, so the same cell now shows b.IMG's colour 2.
    p.LoadScreen();
    EXPECT_EQ(PixelAt(*p.FBack(), 5, 170), Colour(2));
}

}  // namespace
}  // namespace ulvaren::test
