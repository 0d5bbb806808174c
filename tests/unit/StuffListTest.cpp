// SPDX-License-Identifier: MIT
// Stuff lists and the sprite banks they fill: the list rules, the capacity
// limits, and which slots a level's load replaces.
#include "GameHarness.h"
#include "graphics/StuffListFile.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

const HarnessOptions NoText{.WithText = false};

std::string Names(const std::string& prefix, int count, const std::string& separator = "\r\n")
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += prefix + std::to_string(i) + ".IMG" + separator;
    }
    return text;
}

TEST(StuffList, SplitsOnSpaceReturnAndLineFeedOnly)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"mixed separators", "a.IMG b.IMG\r\nc.IMG", {"a.IMG", "b.IMG", "c.IMG"}},
        {"trailing CR LF", "a.IMG b.IMG\r\nc.IMG\r\n", {"a.IMG", "b.IMG", "c.IMG"}},
        {"empty", "", {}},
        {"separators only", " \r\n\n  \r", {}},
        {"runs and blank lines", "\n\n  a.IMG   \r\n\r\n b.IMG ", {"a.IMG", "b.IMG"}},
        {"tab belongs to the name", "x.IMG\ty.IMG", {"x.IMG\ty.IMG"}},
        {"other control bytes too", std::string("a\0b\x1F.IMG", 8), {std::string("a\0b\x1F.IMG", 8)}},
        {"bytes are ISO 8859-1", "\xE9t\xE9.IMG", {"\xC3\xA9t\xC3\xA9.IMG"}},
        {"backslash kept", "sub\\a.IMG", {"sub\\a.IMG"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitStuffList(c.Bytes), c.Expected) << c.Name;
    }
    EXPECT_EQ(SplitStuffList("x.IMG\ty.IMG").front().size(), 11u);
}

TEST(StuffList, CapacityOfTheNameArrays)
{
    struct Case {
        const char* Name;
        bool Enemy;  // the ".STF" array of 320, else the ".ITM" array of 50
        int Names;
        bool Raises;
        int Stored;  // names found in the array afterwards
        uint8_t Count;
    };
    const Case cases[] = {
        {"50 tiles", false, 50, false, 50, 50},
        {"51 tiles", false, 51, true, 50, 0},
        {"255 enemy frames", true, 255, false, 255, 255},
        {"256 enemy frames: all stored, count out of range", true, 256, true, 256, 0},
        {"320 enemy frames", true, 320, true, 320, 0},
        {"321 enemy frames", true, 321, true, 320, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("LIST", Names("n", c.Names));
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        TNameArray arr = c.Enemy ? TNameArray{p.FESprFiles().data(), 320} : TNameArray{p.FBgFiles().data(), 50};
        uint8_t count = 99;
        if (c.Raises) {
            EXPECT_THROW(p.LoadStuffList((dir.Path() / "LIST").string(), arr, count), ERangeError) << c.Name;
        } else {
            EXPECT_NO_THROW(p.LoadStuffList((dir.Path() / "LIST").string(), arr, count)) << c.Name;
        }
        EXPECT_EQ(count, c.Count) << c.Name;
        EXPECT_EQ(arr.Items[c.Stored - 1], "n" + std::to_string(c.Stored) + ".IMG") << c.Name;
        if (c.Stored < arr.Capacity) {
            EXPECT_EQ(arr.Items[c.Stored], "") << c.Name;
        }
    }
}

TEST(StuffList, MissingListLeavesTheNamesAndCountsZero)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    p.FBgFiles()[1] = "old.IMG";
    uint8_t count = 7;
    p.LoadStuffList((dir.Path() / "NONE.ITM").string(), TNameArray{p.FBgFiles().data(), 50}, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(p.FBgFiles()[1], "old.IMG");
}

// Level 1 lists enemy frames e1 to e40 of widths 1 to 40 and tiles t1, t2;
// level 2 lists f1 to f30 of widths 101 to 130 and tile u1.
void WriteTwoLevels(const TempDir& dir)
{
    dir.Write("LEVEL1.STF", Names("e", 40));
    dir.Write("LEVEL1.ITM", Names("t", 2, " "));
    dir.Write("LEVEL2.STF", Names("f", 30));
    dir.Write("LEVEL2.ITM", "u1.IMG");
    for (int i = 1; i <= 40; ++i) {
        dir.Write("SPRITES.NEW/e" + std::to_string(i) + ".IMG", SolidSprite(static_cast<uint16_t>(i), 1, 1));
        dir.Write("SPRITES.NEW/f" + std::to_string(i) + ".IMG", SolidSprite(static_cast<uint16_t>(100 + i), 1, 1));
    }
    dir.Write("SPRITES.NEW/t1.IMG", SolidSprite(11, 1, 1));
    dir.Write("SPRITES.NEW/t2.IMG", SolidSprite(12, 1, 1));
    dir.Write("SPRITES.NEW/u1.IMG", SolidSprite(21, 1, 1));
}

TEST(StuffList, ShorterListOnLevelTwoLeavesTheHigherSlots)
{
    TempDir dir;
    WriteTwoLevels(dir);
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    p.LoadStuffs("LEVEL1");
    EXPECT_EQ(p.FESprCount(), 40);
    EXPECT_EQ(p.FSprCount(), 2);
    p.FLoaded() = true;
    p.LoadStuffs("LEVEL2");
    EXPECT_EQ(p.FESprCount(), 30);
    EXPECT_EQ(p.FSprCount(), 1);
    EXPECT_EQ(p.FEnemySpr()[1].W, 101);
    EXPECT_EQ(p.FEnemySpr()[30].W, 130);
    EXPECT_EQ(p.FEnemySpr()[31].W, 31);
    EXPECT_EQ(p.FEnemySpr()[40].W, 40);
    EXPECT_EQ(p.FEnemySpr()[41].W, 0);
    EXPECT_EQ(p.FBgSpr()[1].W, 21);
    EXPECT_EQ(p.FBgSpr()[2].W, 12);
    EXPECT_EQ(p.FESprFiles()[31], "e31.IMG");
    EXPECT_EQ(fs::path(GetCurrentDir()), dir.Path());
}

TEST(StuffList, MissingListOnLevelTwoKeepsLevelOnesBank)
{
    TempDir dir;
    WriteTwoLevels(dir);
    fs::remove(dir.Path() / "LEVEL2.STF");
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    p.LoadStuffs("LEVEL1");
    p.FLoaded() = true;
    p.LoadStuffs("LEVEL2");
    EXPECT_EQ(p.FESprCount(), 0);
    EXPECT_EQ(p.FEnemySpr()[1].W, 1);
    EXPECT_EQ(p.FEnemySpr()[40].W, 40);
    EXPECT_EQ(p.FBgSpr()[1].W, 21);
}

TEST(StuffList, NamesAreFoundAsDataMadeElsewhereWritesThem)
{
    struct Case {
        const char* Name;
        std::string Listed;  // the ".ITM" list
        std::string File;    // where the sprite really is
        uint16_t Width;      // of slot 1 afterwards, 0 for an empty sprite
    };
    const Case cases[] = {
        {"as written", "a.IMG", "SPRITES.NEW/a.IMG", 5},
        {"other case", "A.img", "SPRITES.NEW/a.IMG", 5},
        {"backslash folder", "sub\\Deep.IMG", "SPRITES.NEW/SUB/deep.img", 5},
        {"no sprite folder: game folder", "a.IMG", "a.IMG", 5},
        {"tab inside a name", "a.IMG\tb.IMG", "SPRITES.NEW/a.IMG", 0},
        {"missing file: empty sprite", "gone.IMG", "SPRITES.NEW/a.IMG", 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("level1.itm", c.Listed);
        dir.Write(c.File, SolidSprite(c.Width == 0 ? 9 : c.Width, 1, 1));
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        p.FBgSpr()[1] = TSprite{3, 1, {1, 1, 1}};
        p.FLoaded() = true;
        p.LoadStuffs("LEVEL1");
        EXPECT_EQ(p.FSprCount(), 1) << c.Name;
        EXPECT_EQ(p.FBgSpr()[1].W, c.Width) << c.Name;
    }
}

TEST(StuffList, HeroBankLoadsOnlyWhileNoScreenIsLoaded)
{
    TempDir dir;
    for (const char* name : HSprFiles) {
        dir.Write(std::string("SPRITES.NEW/") + name, SolidSprite(7, 1, 1));
    }
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    p.LoadStuffs("LEVEL1");
    for (int i = 1; i <= HSprCount; ++i) {
        EXPECT_EQ(p.FHeroSpr()[i].W, 7) << "frame " << i;
    }
    dir.Write("SPRITES.NEW/hero01.IMG", SolidSprite(8, 1, 1));
    p.FLoaded() = true;
    p.LoadStuffs("LEVEL2");
    EXPECT_EQ(p.FHeroSpr()[1].W, 7);
}

TEST(StuffList, GameFolderIsCurrentAgainAfterADamagedSprite)
{
    struct Case {
        const char* Name;
        const char* Damaged;  // file in SPRITES.NEW cut short
    };
    const Case cases[] = {
        {"enemy frame", "e2.IMG"},
        {"tile", "t1.IMG"},
        {"hero frame", "heroS1.IMG"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteTwoLevels(dir);
        dir.Write(std::string("SPRITES.NEW/") + c.Damaged, SpriteFile(4, 4, {1, 2}));
        GameHarness h(dir.Path(), {}, NoText);
        EXPECT_THROW(h.P().LoadStuffs("LEVEL1"), EReadError) << c.Name;
        EXPECT_EQ(fs::path(GetCurrentDir()), dir.Path()) << c.Name;
    }
}

}  // namespace
}  // namespace ulvaren::test
