// SPDX-License-Identifier: MIT
// Stuff lists and the sprite banks they fill: the list rules, the capacity
// limits, and which slots a level's load replaces.
#include "GameHarness.h"
#include "graphics/StuffListFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace ulvaren::test {
namespace {

const HarnessOptions NoText{.WithText = false};

// Harness options without a text renderer, used by every test here that never looks at drawn text.
std::string Names(const std::string& prefix, int count, const std::string& separator = "\r\n")
{
    // Builds prefix1.IMG to prefixN.IMG, each followed by the separator, so a trailing separator
    // always ends the text; Names("t", 2, " ") gives "t1.IMG t2.IMG ".
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += prefix + std::to_string(i) + ".IMG" + separator;
    }
    return text;
}

// Copies each character of the text into a byte vector, so a list can go through the byte-writing
// damage helper.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(StuffList, SplitsOnSpaceReturnAndLineFeedOnly)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Expected;
    };
    // Only space, CR and LF split names. Runs of them and leading or trailing ones yield no empty
    // names, and tab, other control bytes and backslash stay inside a name. High bytes are read as
    // ISO 8859-1 and come back as UTF-8, so each 0xE9 becomes the two bytes 0xC3 0xA9.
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
    // The tab counts in the name's length, 5 + 1 + 5 = 11 bytes, so the expected string above is
    // one name with a real tab in it.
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
    // Tiles fit 50 names and enemy frames 320, but the count is a byte. So 51 tiles raise with 50
    // kept, while 256 to 320 enemy frames are all kept yet still raise with the count 0. At 321
    // names only the first 320 are stored.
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
        // Starts at 99 so the check below proves the call wrote 0, rather than leaving the count
        // alone.
        uint8_t count = 99;
        if (c.Raises) {
            const std::string list = (dir.Path() / "LIST").string();
            try {
                p.LoadStuffList(list, arr, count);
                // Reached only if the call returned without raising.
                ADD_FAILURE() << c.Name;
            } catch (const ERangeError& e) {
                // The player learns which list it is.
                EXPECT_EQ(std::string(e.what()), list + " holds more than " + (c.Enemy ? "255" : "50") +
                                                     " names: Range check error")
                    << c.Name;
            }
        } else {
            EXPECT_NO_THROW(p.LoadStuffList((dir.Path() / "LIST").string(), arr, count)) << c.Name;
        }
        EXPECT_EQ(count, c.Count) << c.Name;
        // Name i sits at Items[i - 1], so this is the last name kept, and the slot after it must
        // still be empty.
        EXPECT_EQ(arr.Items[c.Stored - 1], "n" + std::to_string(c.Stored) + ".IMG") << c.Name;
        if (c.Stored < arr.Capacity) {
            EXPECT_EQ(arr.Items[c.Stored], "") << c.Name;
        }
    }
}

// A missing list is not an error: the count becomes 0 and the names already in the array stay.
TEST(StuffList, MissingListLeavesTheNamesAndCountsZero)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    p.FBgFiles()[1] = "old.IMG";
    // Non-zero so that the 0 below shows the call reset it.
    uint8_t count = 7;
    p.LoadStuffList((dir.Path() / "NONE.ITM").string(), TNameArray{p.FBgFiles().data(), 50}, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(p.FBgFiles()[1], "old.IMG");
}

// Level 1 lists enemy frames e1 to e40 of widths 1 to 40 and tiles t1, t2;
// level 2 lists f1 to f30 of widths 101 to 130 and tile u1.
void WriteTwoLevels(const TempDir& dir)
{
    // Each sprite's width tells which file filled a slot: e_i is i wide, f_i is 100 + i, t1 and t2
    // are 11 and 12, and u1 is 21. The LEVEL1.ITM names are space-separated, and LEVEL2.ITM has no
    // separator at all.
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
    // The first load, with FLoaded still false as the harness leaves it.
    p.LoadStuffs("LEVEL1");
    EXPECT_EQ(p.FESprCount(), 40);
    EXPECT_EQ(p.FSprCount(), 2);
    // Marks a screen as loaded, which the hero-bank test below shows stops the hero frames
    // reloading on the next level.
    p.FLoaded() = true;
    p.LoadStuffs("LEVEL2");
    EXPECT_EQ(p.FESprCount(), 30);
    EXPECT_EQ(p.FSprCount(), 1);
    // Level 2 writes slots 1 to 30 and leaves 31 to 40 holding level 1's frames, widths 31 to 40.
    // Slot 41 was never filled and stays 0 wide, and tile slot 2 keeps t2 (12 wide).
    EXPECT_EQ(p.FEnemySpr()[1].W, 101);
    EXPECT_EQ(p.FEnemySpr()[30].W, 130);
    EXPECT_EQ(p.FEnemySpr()[31].W, 31);
    EXPECT_EQ(p.FEnemySpr()[40].W, 40);
    EXPECT_EQ(p.FEnemySpr()[41].W, 0);
    EXPECT_EQ(p.FBgSpr()[1].W, 21);
    EXPECT_EQ(p.FBgSpr()[2].W, 12);
    // The name array is not cleared either, so level 1's names past slot 30 remain.
    EXPECT_EQ(p.FESprFiles()[31], "e31.IMG");
    // Loading leaves the current directory at the game folder.
    EXPECT_EQ(fs::path(GetCurrentDir()), dir.Path());
}

// Without LEVEL2.STF the enemy count drops to 0, yet the bank keeps all 40 of level 1's frames.
// The tiles still come from LEVEL2.ITM.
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
    // Lookup ignores case, treats backslash as a folder separator, and falls back to the game
    // folder when there is no sprite folder. A name holding a tab, or naming no file, gives an
    // empty sprite with the count still 1.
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
        // Lower case on disk while LoadStuffs is given "LEVEL1", so the list file itself is also
        // found regardless of case.
        dir.Write("level1.itm", c.Listed);
        // The zero-width cases still write a sprite 9 wide, so only the failed lookup can explain
        // the 0.
        dir.Write(c.File, SolidSprite(c.Width == 0 ? 9 : c.Width, 1, 1));
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        // Slot 1 starts 3 wide, so every case proves the load replaced it, with an empty sprite
        // where nothing was found.
        p.FBgSpr()[1] = TSprite{3, 1, {1, 1, 1}};
        p.FLoaded() = true;
        p.LoadStuffs("LEVEL1");
        EXPECT_EQ(p.FSprCount(), 1) << c.Name;
        EXPECT_EQ(p.FBgSpr()[1].W, c.Width) << c.Name;
    }
}

// Hero frames come from the fixed HSprFiles names, not from a list, and load only while FLoaded is
// false.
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
    // A new width 8 for the first frame, which must not show after the second load because a
    // screen counts as loaded.
    dir.Write("SPRITES.NEW/hero01.IMG", SolidSprite(8, 1, 1));
    p.FLoaded() = true;
    p.LoadStuffs("LEVEL2");
    EXPECT_EQ(p.FHeroSpr()[1].W, 7);
}

enum class Bank : uint8_t { Enemy, Tile, Hero };

// Widths the sprites of WriteTwoLevels and the hero frames have at level 1.
uint16_t LevelOneWidth(Bank bank, int slot)
{
    switch (bank) {
    case Bank::Enemy: return static_cast<uint16_t>(slot);
    case Bank::Tile: return static_cast<uint16_t>(10 + slot);
    case Bank::Hero: return static_cast<uint16_t>(200 + slot);
    }
    return 0;
}

TEST(StuffList, DamagedFileIsReportedAndEveryOtherSlotLoads)
{
    struct Slot {
        Bank In;
        int Index;
    };
    struct Case {
        const char* Name;
        // Returns a NotAFileAt when the damage places something other than a regular file; runCase
        // holds it in a local for the whole run.
        std::function<std::optional<NotAFileAt>(const TempDir&)> Damage;
        std::string Message;  // "@" stands for the game folder
        std::vector<Slot> Empty;  // slots left empty; every other slot of level 1 loads
        uint8_t EnemyCount = 40;
        bool NeedsUser = false;  // run where a file of mode 000 cannot be read
    };
    // Builds a damage that only overwrites one file with the given bytes.
    const auto write = [](const char* file, std::vector<uint8_t> bytes) {
        return [file, bytes](const TempDir& dir) -> std::optional<NotAFileAt> {
            dir.Write(file, bytes);
            return std::nullopt;
        };
    };
    const auto place = [](const char* file, NotAFile kind) {
        // Builds a damage that puts a folder, pipe, device or unreadable file of the given kind at
        // the path.
        return [file, kind](const TempDir& dir) { return std::optional<NotAFileAt>(std::in_place, dir, file, kind, SolidSprite(9, 1, 1)); };
    };
    // With all 40 frames damaged, the report names the first 10, one per line, and sums up the
    // rest: 40 - 10 = 30 more.
    std::string damagedFrames = "e1.IMG: Stream read error";
    for (int i = 2; i <= 10; ++i) {
        damagedFrames += "\ne" + std::to_string(i) + ".IMG: Stream read error";
    }
    damagedFrames += "\n... and 30 more";
    // Every enemy slot, for the cases where the whole enemy bank stays empty.
    std::vector<Slot> allFrames;
    for (int i = 1; i <= 40; ++i) {
        allFrames.push_back({Bank::Enemy, i});
    }
    // A damaged list empties its whole bank with the count 0. A name with a control byte is
    // skipped but keeps its position: tile slot 1 stays empty while t2 still fills slot 2.
    const Case cases[] = {
        {"enemy frame cut short", write("SPRITES.NEW/e2.IMG", SpriteFile(4, 4, {1, 2})), "e2.IMG: Stream read error",
         {{Bank::Enemy, 2}}},
        {"empty tile", write("SPRITES.NEW/t1.IMG", {}), "t1.IMG: Stream read error", {{Bank::Tile, 1}}},
        {"hero frame promising 2 GiB", write("SPRITES.NEW/heroS1.IMG", {0x04, 0xB5, 0x03, 0xB5}),
         "heroS1.IMG: Stream read error", {{Bank::Hero, 9}}},
        {"first hero frame a PNG", write("SPRITES.NEW/hero01.IMG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}),
         "hero01.IMG: Stream read error", {{Bank::Hero, 1}}},
        {"enemy frame a folder", place("SPRITES.NEW/e2.IMG", NotAFile::Folder),
         "Cannot open file \"e2.IMG\". It is not a regular file.", {{Bank::Enemy, 2}}},
        {"tile a named pipe", place("SPRITES.NEW/t2.IMG", NotAFile::Pipe),
         "Cannot open file \"t2.IMG\". It is not a regular file.", {{Bank::Tile, 2}}},
        {"hero frame a device", place("SPRITES.NEW/hero03k.IMG", NotAFile::Device),
         "Cannot open file \"hero03k.IMG\". It is not a regular file.", {{Bank::Hero, 25}}},
        {"hero frame unreadable", place("SPRITES.NEW/hero03kM.IMG", NotAFile::Unreadable),
         "Cannot open file \"hero03kM.IMG\". Permission denied", {{Bank::Hero, 28}}, 40, true},
        {"enemy list a named pipe", place("LEVEL1.STF", NotAFile::Pipe),
         "Cannot open file \"@/LEVEL1.STF\". It is not a regular file.", allFrames, 0},
        {"enemy list of 300 names", write("LEVEL1.STF", Bytes(Names("e", 300))),
         "@/LEVEL1.STF holds more than 255 names: Range check error", allFrames, 0},
        {"zero byte inside a tile name", write("LEVEL1.ITM", {'t', '1', '.', 'I', 'M', 'G', 0, 'x', ' ', 't', '2', '.', 'I', 'M', 'G'}),
         "@/LEVEL1.ITM: name 1 \"t1.IMG\\x00x\" holds a control byte and is skipped", {{Bank::Tile, 1}}},
        {"every enemy frame damaged", [](const TempDir& dir) -> std::optional<NotAFileAt> {
             for (int i = 1; i <= 40; ++i) {
                 // One byte is too short for any frame, so each of the 40 reads fails.
                 dir.Write("SPRITES.NEW/e" + std::to_string(i) + ".IMG", std::vector<uint8_t>{1});
             }
             return std::nullopt;
         },
         damagedFrames, allFrames},
    };
    // Builds both levels, hero frames 201 to 200 + HSprCount wide and a level-1 screen. It applies
    // the damage, then starts the game through the harness as a player would.
    const auto runCase = [](const Case& c) {
        TempDir dir;
        WriteTwoLevels(dir);
        for (int i = 1; i <= HSprCount; ++i) {
            dir.Write(std::string("SPRITES.NEW/") + HSprFiles[static_cast<std::size_t>(i - 1)],
                      SolidSprite(LevelOneWidth(Bank::Hero, i), 1, 1));
        }
        // Gives level 1 a screen so that StartGame can enter play after loading the banks.
        dir.Write("LEVEL1.SF!", ScreenRecord(FloorTiles(), {}));
        const auto damage = c.Damage(dir);
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        h.StartGame();
        std::string expected = c.Message;
        // Only the first '@' is replaced, which is all any message here holds.
        if (const auto at = expected.find('@'); at != std::string::npos) {
            expected.replace(at, 1, dir.Path().string());
        }
        // Exactly one message, however many files failed, as the every-frame case shows.
        EXPECT_EQ(h.Messages(), std::vector<std::string>{expected});
        // The level starts all the same, in the game folder.
        EXPECT_TRUE(p.FLoaded());
        EXPECT_TRUE(p.FGameField());
        EXPECT_FALSE(h.Ended());
        EXPECT_EQ(fs::path(GetCurrentDir()), dir.Path());
        EXPECT_EQ(p.FESprCount(), c.EnemyCount);
        const auto isEmpty = [&c](Bank bank, int slot) {
            return std::any_of(c.Empty.begin(), c.Empty.end(),
                               [&](const Slot& e) { return e.In == bank && e.Index == slot; });
        };
        const auto check = [&](Bank bank, int slot, const TSprite& s) {
            // All sprites are 1 high, so a loaded slot holds width × 1 pixels; an empty slot has
            // width 0 and no pixels.
            const uint16_t width = isEmpty(bank, slot) ? 0 : LevelOneWidth(bank, slot);
            EXPECT_EQ(s.W, width) << "bank " << static_cast<int>(bank) << " slot " << slot;
            EXPECT_EQ(s.Pixels.size(), width) << "bank " << static_cast<int>(bank) << " slot " << slot;
        };
        for (int i = 1; i <= 40; ++i) {
            check(Bank::Enemy, i, p.FEnemySpr()[i]);
        }
        for (int i = 1; i <= 2; ++i) {
            check(Bank::Tile, i, p.FBgSpr()[i]);
        }
        for (int i = 1; i <= HSprCount; ++i) {
            check(Bank::Hero, i, p.FHeroSpr()[i]);
        }
    };
    std::string notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.NeedsUser) {
            // RunWithoutRoot returns a non-empty reason when it could not run the case.
            notRun = RunWithoutRoot([&] { runCase(c); });
        } else {
            runCase(c);
        }
    }
    if (!notRun.empty()) {
        // Marks the test skipped with the reason, instead of letting the mode-000 case pass
        // unseen.
        GTEST_SKIP() << "the case of mode 000 did not run: " << notRun;
    }
}

}  // namespace
}  // namespace ulvaren::test
