// SPDX-License-Identifier: MIT
// Game start and the way from screen to screen and level to level, in game
// folders the tests make; damaged screen records reach the player as a message
// and the game goes on.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <optional>

namespace ulvaren::test {
namespace {

// Every harness in this file is built with these options.
const HarnessOptions NoText{.WithText = false};

// Concatenates screen records in order, since a level file is a run of screen records back to back
// with no separator.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> bytes;
    for (const auto& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// Tiles that tell screens apart: the floor of the given value and the value
// again in cell 1.
std::vector<uint8_t> Marked(uint8_t mark)
{
    // Screen marks in these tests run from 1 to 50, so no screen ever has mark 0, which Mark
    // returns when no field is loaded.
    std::vector<uint8_t> tiles = FloorTiles(mark);
    tiles[0] = mark;
    return tiles;
}

// Gives a whole screen record: the marked tile map followed by the given enemy entries, each as
// {X, Y, type}.
std::vector<uint8_t> Screen(uint8_t mark, const std::vector<EnemyEntry>& enemies = {})
{
    return ScreenRecord(Marked(mark), enemies);
}

// Returns 0 when no game field exists, so a case's expected mark of 0 means that no screen was
// ever loaded.
uint8_t Mark(TForm1Probe& p) { return p.FGameField() ? (*p.FGameField())[1] : 0; }

// Level n with the given screens and a one-name tile list naming it.
void WriteLevel(const TempDir& dir, int n, const std::vector<uint8_t>& scenario)
{
    // The level number is written in decimal without padding, so level 10 is read from
    // LEVEL10.SF!, as LevelNumbersInFileNames checks.
    const std::string level = "LEVEL" + std::to_string(n);
    dir.Write(level + ".SF!", scenario);
    dir.Write(level + ".ITM", "tile" + std::to_string(n) + ".IMG");
}

TEST(GameStart, MissingFirstLevelEndsTheProgram)
{
    TempDir dir;
    // The tile list exists but the screen file does not, so the test separates the two reads.
    dir.Write("LEVEL1.ITM", "a.IMG b.IMG");
    GameHarness h(dir.Path(), {}, NoText);
    h.StartGame();
    EXPECT_EQ(h.Messages(), std::vector<std::string>{"File LEVEL1.SF! not found"});
    EXPECT_TRUE(h.Ended());
    // The tile list is read before the missing screen file is noticed: its two names still give a
    // sprite count of 2.
    EXPECT_EQ(h.P().FSprCount(), 2);
    EXPECT_FALSE(h.P().FLoaded());
    EXPECT_FALSE(h.P().FGameField());
}

TEST(GameStart, ResetsTheGameInTheProgramFolder)
{
    TempDir game;
    TempDir elsewhere;
    WriteLevel(game, 1, Screen(1, {{40, 120, 3}}));
    // The harness starts in the second folder, so the check on GetCurrentDir below shows that
    // StartGame moves into the game folder itself.
    GameHarness h(game.Path(), elsewhere.Path(), NoText);
    auto& p = h.P();
    h.StartGame();
    EXPECT_TRUE(h.Messages().empty());
    EXPECT_EQ(fs::path(GetCurrentDir()), game.Path());
    EXPECT_EQ(p.FState(), TGameState::gsPlaying);
    EXPECT_TRUE(p.FLoaded());
    EXPECT_EQ(p.FSceNum(), 1);
    EXPECT_EQ(p.FHeroSpeed(), 1);
    EXPECT_EQ(p.FEnemySpeed(), 1);
    EXPECT_EQ(p.FDir(), DIR_FW);
    EXPECT_EQ(p.FLastImg(), 1);
    EXPECT_EQ(Mark(p), 1);
    EXPECT_EQ(p.FBgFiles()[1], "tile1.IMG");
    // Enemy slots are numbered from 1, so the screen's only enemy is in slot 1.
    ASSERT_TRUE(p.FObjEnemy()[1]);
    const TEnemy& e = *p.FObjEnemy()[1];
    EXPECT_EQ(e.EX, 40);
    EXPECT_EQ(e.EY, 120);
    EXPECT_EQ(e.EType, 3);
    EXPECT_EQ(e.EImageNum, 65);
    EXPECT_EQ(e.EDirection, 1);
    EXPECT_FALSE(e.EDead);
}

// A game told to start at another level starts there as at level 1 and goes
// on level by level; a missing start level is reported under its own name.
TEST(GameStart, StartsAtTheChosenLevel)
{
    struct Case {
        uint8_t Start;
        std::vector<std::string> Messages;  // at game start
        uint8_t FirstMark;                   // 0: no screen loaded
        uint8_t NextMark;                    // after the first level's one screen
        std::vector<std::string> NextMessages;
    };
    // With levels 1 to 3 on disk, starting at 3 wins after its one screen, and 4 and 255 fail at
    // once, each named by its own number.
    const Case cases[] = {
        {1, {}, 1, 2, {}},
        {2, {}, 2, 3, {}},
        {3, {}, 3, 3, {"You completed all levels!"}},
        {4, {"File LEVEL4.SF! not found"}, 0, 0, {}},
        {255, {"File LEVEL255.SF! not found"}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (int n = 1; n <= 3; ++n) {
            WriteLevel(dir, n, Screen(static_cast<uint8_t>(n)));
        }
        // Only level 4's tile list is written, so a start at 4 loads "tile4.IMG" and still fails
        // on the missing screen file, while 255 leaves the tile name empty.
        dir.Write("LEVEL4.ITM", "tile4.IMG");
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        h.Form().SetStartLevel(c.Start);
        h.StartGame();
        // The unary plus prints the byte as a number and not as a character.
        EXPECT_EQ(h.Messages(), c.Messages) << +c.Start;
        // The level counter keeps the chosen start even when that level's screen file is missing.
        EXPECT_EQ(p.FSceNum(), c.Start);
        EXPECT_EQ(p.FBgFiles()[1], c.Start <= 4 ? "tile" + std::to_string(c.Start) + ".IMG" : "") << +c.Start;
        EXPECT_EQ(Mark(p), c.FirstMark) << +c.Start;
        EXPECT_EQ(h.Ended(), c.FirstMark == 0) << +c.Start;
        if (c.FirstMark == 0) {
            EXPECT_FALSE(p.FLoaded()) << +c.Start;
            continue;
        }
        EXPECT_TRUE(p.FLoaded()) << +c.Start;
        // The hero starts at (20, 144) whatever the start level, the same as at level 1.
        EXPECT_EQ(p.FX(), 20);
        EXPECT_EQ(p.FY(), 144);
        // Earlier messages are dropped, so the next check sees only what this screen load adds.
        h.Messages().clear();
        p.LoadScreen();
        EXPECT_EQ(Mark(p), c.NextMark) << +c.Start;
        EXPECT_EQ(h.Messages(), c.NextMessages) << +c.Start;
    }
}

// A game started inside the episode, as the level editor's play-test starts
// one: the banks as the levels before left them, without their faults, and
// the hero as he arrives from the screen before; without it, neither.
TEST(GameStart, StartsAsIfTheEarlierLevelsWerePlayed)
{
    // Both ways run: without a hero entry the hero starts as at level 1, and with one he takes the
    // entry's height, jump and vertical speed.
    for (const bool entered : {false, true}) {
        TempDir dir;
        for (int n = 1; n <= 3; ++n) {
            dir.Write("LEVEL" + std::to_string(n) + ".SF!", Screen(static_cast<uint8_t>(n)));
        }
        // Three tiles on level 1, two on level 2, one on level 3; level 2's
        // enemy list is too long, a fault.
        dir.Write("LEVEL1.ITM", "a1.IMG b1.IMG c1.IMG");
        std::string tooMany;
        // 321 names fill level 2's enemy list, the long list the comment above names.
        for (int i = 0; i < 321; ++i) {
            tooMany += "e.IMG ";
        }
        dir.Write("LEVEL2.STF", tooMany);
        dir.Write("LEVEL2.ITM", "a2.IMG b2.IMG");
        dir.Write("LEVEL3.ITM", "a3.IMG");
        for (const char* name : {"a1", "b1", "c1", "a2", "b2", "a3"}) {
            // Each sprite's first argument comes from its name: a1 gives 0 + 10 = 10, b1 11, c1
            // 12, a2 20, b2 21, a3 30, so every width below shows which level filled that bank
            // slot.
            dir.Write(std::string("SPRITES.NEW/") + name + ".IMG",
                      SolidSprite(static_cast<uint16_t>(name[0] - 'a' + 10 * (name[1] - '0')), 1, 1));
        }
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        h.Form().SetStartLevel(3);
        if (entered) {
            h.Form().SetStartEntry(THeroEntry{.Y = 100, .Jump = true, .VelY = -2.5});
        }
        h.StartGame();
        // The long enemy list of level 2 raises no message when the game starts past level 2.
        EXPECT_TRUE(h.Messages().empty()) << entered;
        EXPECT_EQ(p.FSceNum(), 3);
        EXPECT_EQ(Mark(p), 3);
        // The sprite count is level 3's own, one tile, even though the banks hold more.
        EXPECT_EQ(p.FSprCount(), 1);
        EXPECT_EQ(p.FBgSpr()[1].W, 30);
        // Slot 1 holds a3 (30) from level 3 either way. With an entry, slot 2 keeps b2 (21) from
        // level 2 and slot 3 keeps c1 (12) from level 1. Without an entry both slots stay 0.
        EXPECT_EQ(p.FBgSpr()[2].W, entered ? 21 : 0);
        EXPECT_EQ(p.FBgSpr()[3].W, entered ? 12 : 0);
        EXPECT_EQ(p.FX(), 20);
        EXPECT_EQ(p.FLastX(), 20);
        EXPECT_EQ(p.FY(), entered ? 100 : 144);
        EXPECT_EQ(p.FLastY(), p.FY());
        EXPECT_EQ(p.FHeroJump(), entered);
        EXPECT_EQ(p.FVelY(), entered ? -2.5 : 0.0);
        EXPECT_EQ(p.FDir(), DIR_FW);
        EXPECT_TRUE(p.FLoaded());
    }
}

TEST(ScreenProgression, ThreeEnemiesThenOne)
{
    TempDir dir;
    WriteLevel(dir, 1,
               Join({Screen(1, {{10, 20, 1}, {30, 40, 2}, {50, 60, 3}}), Screen(2, {{0xFFFF, 144, 8}})}));
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    h.StartGame();
    EXPECT_EQ(p.FActiveEnemys(), 3);
    EXPECT_EQ(p.FNEnemys(), 3);
    // The hero is changed before the load, so the checks after it show that a screen change inside
    // a level keeps the hero as he was.
    p.FY() = 100;
    p.FHeroJump() = true;
    p.FVelY() = -2.5;
    p.FDir() = DIR_BW;
    p.LoadScreen();
    EXPECT_EQ(Mark(p), 2);
    EXPECT_EQ(p.FActiveEnemys(), 1);
    EXPECT_EQ(p.FNEnemys(), 1);
    ASSERT_TRUE(p.FObjEnemy()[1]);
    EXPECT_EQ(p.FObjEnemy()[1]->EX, 65535);
    EXPECT_EQ(p.FObjEnemy()[1]->EImageNum, 225);
    // Slots 2 to MaxEnemys must be empty, so a screen with fewer enemies keeps nothing from the
    // screen before.
    for (int i = 2; i <= MaxEnemys; ++i) {
        EXPECT_FALSE(p.FObjEnemy()[i]) << "slot " << i;
    }
    // Within a level only the world changes.
    EXPECT_EQ(p.FY(), 100);
    EXPECT_TRUE(p.FHeroJump());
    EXPECT_EQ(p.FVelY(), -2.5);
    EXPECT_EQ(p.FDir(), DIR_BW);
}

TEST(ScreenProgression, LevelChangePutsTheHeroBackAtTheStart)
{
    TempDir dir;
    WriteLevel(dir, 1, Screen(1));
    WriteLevel(dir, 2, Screen(2));
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    h.StartGame();
    // Every hero field is set away from its start value, so each check below shows a reset done by
    // the level change.
    p.FX() = 20;
    p.FY() = 90;
    p.FHeroJump() = true;
    p.FVelY() = -4.0;
    p.FDir() = DIR_BW;
    p.FCurImg() = 21;
    p.FHeroDead() = true;
    p.FAKill() = true;
    p.LoadScreen();
    EXPECT_EQ(p.FSceNum(), 2);
    EXPECT_EQ(Mark(p), 2);
    EXPECT_EQ(p.FBgFiles()[1], "tile2.IMG");
    EXPECT_EQ(p.FX(), 20);
    EXPECT_EQ(p.FY(), 144);
    EXPECT_EQ(p.FLastX(), 20);
    EXPECT_EQ(p.FLastY(), 144);
    EXPECT_FALSE(p.FHeroJump());
    EXPECT_EQ(p.FVelY(), 0.0);
    EXPECT_EQ(p.FDir(), DIR_FW);
    EXPECT_EQ(p.FCurImg(), 1);
    EXPECT_FALSE(p.FHeroDead());
    EXPECT_FALSE(p.FAKill());
}

TEST(ScreenProgression, EmptyFirstLevelGoesStraightOn)
{
    struct Case {
        const char* Name;
        bool LevelTwo;
        std::vector<std::string> Messages;
        uint8_t Mark;
    };
    const Case cases[] = {
        {"to level 2", true, {}, 2},
        {"no level 2: won at once", false, {"You completed all levels!"}, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // An empty screen file for level 1 makes the game go straight on to level 2 during
        // StartGame.
        WriteLevel(dir, 1, {});
        if (c.LevelTwo) {
            WriteLevel(dir, 2, Screen(2));
        }
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        h.StartGame();
        EXPECT_EQ(h.Messages(), c.Messages) << c.Name;
        // The counter reaches 2 in both cases, including when LEVEL2.SF! is missing and the game
        // is won.
        EXPECT_EQ(p.FSceNum(), 2) << c.Name;
        EXPECT_EQ(Mark(p), c.Mark) << c.Name;
        EXPECT_EQ(p.FQuit(), !c.LevelTwo) << c.Name;
        // Without a LEVEL2.ITM the tile names of level 1 stay in place.
        EXPECT_EQ(p.FBgFiles()[1], c.LevelTwo ? "tile2.IMG" : "tile1.IMG") << c.Name;
    }
}

TEST(ScreenProgression, GapInTheLevelFilesEndsTheGameAsWon)
{
    TempDir dir;
    WriteLevel(dir, 1, Screen(1));
    // Level 3 is missing on purpose, so LEVEL4 must never be reached.
    WriteLevel(dir, 2, Join({Screen(2), Screen(3)}));
    WriteLevel(dir, 4, Screen(4));
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    h.StartGame();
    // Two loads reach screens 2 and 3: the second screen of level 2 is a screen change inside the
    // level, not a level change.
    p.LoadScreen();
    p.LoadScreen();
    EXPECT_EQ(Mark(p), 3);
    EXPECT_TRUE(h.Messages().empty());
    p.LoadScreen();
    EXPECT_EQ(h.Messages(), std::vector<std::string>{"You completed all levels!"});
    EXPECT_TRUE(p.FQuit());
    // Once the game is won, no scenario is held, yet the last screen stays shown.
    EXPECT_FALSE(p.FScenario());
    EXPECT_EQ(Mark(p), 3);
    // The win only sets FQuit. The program ends on the next tick, not inside LoadScreen.
    EXPECT_FALSE(h.Ended());
    h.Tick();
    EXPECT_TRUE(h.Ended());
}

TEST(ScreenProgression, LevelNumbersInFileNames)
{
    struct Case {
        uint8_t From;
        const char* Next;  // the level file that must be read next
        std::vector<std::string> Messages;
    };
    const Case cases[] = {
        {9, "LEVEL10", {}},
        {99, "LEVEL100", {}},
        {254, "LEVEL255", {}},
        // The counter is a byte: after level 255 the game is won, whatever
        // "LEVEL0" or "LEVEL256" files lie about.
        {255, nullptr, {"You completed all levels!"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteLevel(dir, 1, Screen(1));
        // These two decoys carry mark 50. If the byte counter wrapped to 0, or grew past 255, mark
        // 50 would show up.
        dir.Write("LEVEL0.SF!", Screen(50));
        dir.Write("LEVEL256.SF!", Screen(50));
        if (c.Next != nullptr) {
            dir.Write(std::string(c.Next) + ".SF!", Screen(7));
            dir.Write(std::string(c.Next) + ".ITM", "next.IMG");
        }
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        h.StartGame();
        // The counter is set directly, so the next load is a level change to From + 1.
        p.FSceNum() = c.From;
        p.LoadScreen();
        EXPECT_EQ(h.Messages(), c.Messages) << +c.From;
        EXPECT_EQ(Mark(p), c.Next != nullptr ? 7 : 1) << +c.From;
        // At 255 the counter stays 255 and does not wrap, and the game is won.
        EXPECT_EQ(p.FSceNum(), c.Next != nullptr ? c.From + 1 : 255) << +c.From;
        EXPECT_EQ(p.FQuit(), c.Next == nullptr) << +c.From;
        if (c.Next != nullptr) {
            EXPECT_EQ(p.FBgFiles()[1], "next.IMG") << +c.From;
        }
    }
}

TEST(ScreenProgression, NoScreenLoadsAfterTheGameIsWon)
{
    TempDir dir;
    WriteLevel(dir, 1, Screen(1, {{10, 10, 1}}));
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    // Before the game starts there is nothing to read either.
    p.LoadScreen();
    EXPECT_FALSE(p.FGameField());
    h.StartGame();
    // The level has one screen and there is no level 2, so this load wins the game with one
    // message.
    p.LoadScreen();
    ASSERT_EQ(h.Messages().size(), 1u);
    const TGameField* field = p.FGameField().get();
    // FQuit is cleared to show that it is not FQuit alone that stops the loads: the field object,
    // the enemies, the counter and the messages all stay the same.
    p.FQuit() = false;
    for (int i = 0; i < 3; ++i) {
        p.LoadScreen();
    }
    EXPECT_EQ(h.Messages().size(), 1u);
    EXPECT_EQ(p.FGameField().get(), field);
    EXPECT_EQ(p.FActiveEnemys(), 1);
    EXPECT_EQ(p.FSceNum(), 2);
}

TEST(ScreenProgression, DamagedRecordIsReportedAndTheGameGoesOn)
{
    const EnemyEntry a{10, 20, 1};
    const EnemyEntry bad{30, 40, 9};
    // Seven entries go beyond the count of 5 that the message for this case names.
    std::vector<uint8_t> seven = Screen(2, {a, a, a, a, a, a, a});
    std::vector<uint8_t> shortEntry = Screen(2, {a, a});
    // Two bytes are cut from the last entry, so enemy 2 has 3 of its 5 bytes.
    shortEntry.resize(shortEntry.size() - 2);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Level1;
        std::optional<std::vector<uint8_t>> Level2;
        std::string Message;
        uint8_t Mark;            // cell 1 of the tile map left
        uint8_t Enemies;         // FActiveEnemys left
        uint8_t AfterNextMark;   // after one more screen load; 0: the game ends on the damage
    };
    // Each case keeps the damaged screen's tile map (mark 2). Enemies are kept up to the first bad
    // entry: none when the count is wrong, 2 before the bad type, and 1 before the cut entry.
    const Case cases[] = {
        {"count above 5", Join({Screen(1), seven, Screen(3, {a})}), {},
         "LEVEL1.SF!: screen 2: enemy count 7 is above 5", 2, 0, 3},
        {"type outside 1 to 8", Join({Screen(1), Screen(2, {a, a, bad, a}), Screen(3)}), {},
         "LEVEL1.SF!: screen 2: enemy 3 has type 9, not 1 to 8", 2, 2, 3},
        {"cut short in an entry", Join({Screen(1), shortEntry}), Screen(4),
         "LEVEL1.SF!: screen 2: record cut short in enemy 2 (3 of 5 bytes)", 2, 1, 0},
        {"cut short in the last level", Join({Screen(1), shortEntry}), {},
         "LEVEL1.SF!: screen 2: record cut short in enemy 2 (3 of 5 bytes)", 2, 1, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteLevel(dir, 1, c.Level1);
        if (c.Level2) {
            WriteLevel(dir, 2, *c.Level2);
        }
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        h.StartGame();
        // A tick's handler runs under the application's default error handler.
        h.App().Dispatch([&p] { p.LoadScreen(); });
        EXPECT_EQ(h.Messages(), std::vector<std::string>{c.Message}) << c.Name;
        EXPECT_EQ(Mark(p), c.Mark) << c.Name;
        EXPECT_EQ(p.FActiveEnemys(), c.Enemies) << c.Name;
        EXPECT_EQ(p.FNEnemys(), c.Enemies) << c.Name;
        for (int i = 1; i <= MaxEnemys; ++i) {
            // The filled slots are exactly 1 to c.Enemies, and all of them hold entry a (type 1),
            // so neither the bad entry nor any entry after it is kept.
            EXPECT_EQ(static_cast<bool>(p.FObjEnemy()[i]), i <= c.Enemies) << c.Name << " slot " << i;
            if (p.FObjEnemy()[i]) {
                EXPECT_EQ(p.FObjEnemy()[i]->EType, 1) << c.Name;
            }
        }
        // Tick returning true means the game keeps running after the message.
        EXPECT_TRUE(h.Tick()) << c.Name;
        EXPECT_EQ(h.Messages().size(), 1u) << c.Name;
        h.Messages().clear();
        h.App().Dispatch([&p] { p.LoadScreen(); });
        // When the damage lies in the middle of the level, the next load reaches screen 3 without
        // a message. A cut at the end of the file ends the game there even when LEVEL2 exists.
        if (c.AfterNextMark != 0) {
            EXPECT_TRUE(h.Messages().empty()) << c.Name;
            EXPECT_EQ(Mark(p), c.AfterNextMark) << c.Name;
        } else {
            // Neither a next level nor a win: the damage is named again and the game ends.
            EXPECT_EQ(h.Messages(), std::vector<std::string>{c.Message}) << c.Name;
            EXPECT_TRUE(h.Ended()) << c.Name;
            // The counter stays at 1, so the game never moved on to level 2 past the damage.
            EXPECT_EQ(p.FSceNum(), 1) << c.Name;
        }
    }
}

// Bytes short of a tile map, or a later level with no screen at all, are a
// damaged level: reported by name, and the game ends there, never going on
// past the damage and never calling the game won.
TEST(ScreenProgression, LevelEndsWhereNoWholeTileMapIsLeft)
{
    std::vector<uint8_t> half = Screen(9);
    // The first 40 bytes of a screen: half of the 80-byte tile map named in the messages.
    half.resize(40);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Level1;  // one screen, then what is left
        std::optional<std::vector<uint8_t>> Level2;
        std::string Message;
        uint8_t Level;  // FSceNum afterwards
    };
    const Case cases[] = {
        {"one stray byte", Join({Screen(1), {7}}), Screen(2),
         "LEVEL1.SF!: screen 2: record cut short in the tile map (1 of 80 bytes)", 1},
        {"79 bytes", Join({Screen(1), std::vector<uint8_t>(79, 3)}), Screen(2),
         "LEVEL1.SF!: screen 2: record cut short in the tile map (79 of 80 bytes)", 1},
        {"half a record, no next level", Join({Screen(1), half}), {},
         "LEVEL1.SF!: screen 2: record cut short in the tile map (40 of 80 bytes)", 1},
        {"empty last level", Screen(1), std::vector<uint8_t>{},
         "LEVEL2.SF!: screen 1: record cut short in the tile map (0 of 80 bytes)", 2},
        {"last level shorter than a screen", Screen(1), std::vector<uint8_t>{0},
         "LEVEL2.SF!: screen 1: record cut short in the tile map (1 of 80 bytes)", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        WriteLevel(dir, 1, c.Level1);
        if (c.Level2) {
            WriteLevel(dir, 2, *c.Level2);
        }
        // Level 3 exists in every case, so skipping past the damaged level would be seen.
        WriteLevel(dir, 3, Screen(3));
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        h.StartGame();
        h.App().Dispatch([&p] { p.LoadScreen(); });
        EXPECT_EQ(h.Messages(), std::vector<std::string>{c.Message});
        EXPECT_TRUE(h.Ended());
        EXPECT_FALSE(p.FScenario());
        // The counter is 1 when the damage lies in level 1's tail and 2 when level 2's first
        // screen is short.
        EXPECT_EQ(p.FSceNum(), c.Level);
        // The screen of level 1 stays shown after the damage.
        EXPECT_EQ(Mark(p), 1);
        // Another load reads nothing more and adds no message.
        p.LoadScreen();
        EXPECT_EQ(h.Messages().size(), 1u);
    }
}

TEST(ScreenProgression, LevelFileThatCannotBeReadEndsTheGame)
{
    struct Case {
        const char* Name;
        int Level;  // the level file that cannot be read
        NotAFile Kind;
        const char* Reason;
    };
    const Case cases[] = {
        {"first level a folder", 1, NotAFile::Folder, "It is not a regular file."},
        {"first level a named pipe", 1, NotAFile::Pipe, "It is not a regular file."},
        {"first level unreadable", 1, NotAFile::Unreadable, "Permission denied"},
        {"second level a folder", 2, NotAFile::Folder, "It is not a regular file."},
        {"second level a device", 2, NotAFile::Device, "It is not a regular file."},
        {"second level unreadable", 2, NotAFile::Unreadable, "Permission denied"},
        {"second level a dangling link", 2, NotAFile::DanglingLink, "No such file or directory"},
        {"second level a link loop", 2, NotAFile::LinkLoop, "Too many levels of symbolic links"},
        {"first level a dangling link", 1, NotAFile::DanglingLink, "No such file or directory"},
    };
    const auto runCase = [](const Case& c) {
        TempDir dir;
        const std::string name = "LEVEL" + std::to_string(c.Level) + ".SF!";
        // For a failure at level 2, level 1 is written so that the game starts and then fails on
        // the level change.
        if (c.Level == 2) {
            WriteLevel(dir, 1, Screen(1));
        }
        // Made before the harness, so the entry of the given kind is in place when the game reads
        // the name.
        const NotAFileAt there(dir, name, c.Kind, Screen(5));
        GameHarness h(dir.Path(), {}, NoText);
        auto& p = h.P();
        h.StartGame();
        if (c.Level == 2) {
            EXPECT_TRUE(h.Messages().empty());
            h.App().Dispatch([&p] { p.LoadScreen(); });
        }
        EXPECT_EQ(h.Messages(), std::vector<std::string>{"Cannot open file \"" + name + "\". " + c.Reason});
        EXPECT_TRUE(h.Ended());
        EXPECT_FALSE(p.FScenario());
        // A failure at level 2 leaves level 1's screen (mark 1) and the loaded state. A failure at
        // level 1 leaves nothing loaded.
        EXPECT_EQ(Mark(p), c.Level == 2 ? 1 : 0);
        EXPECT_EQ(p.FLoaded(), c.Level == 2);
        // Nothing more is read, whoever asks.
        p.LoadScreen();
        EXPECT_EQ(h.Messages().size(), 1u);
        EXPECT_EQ(Mark(p), c.Level == 2 ? 1 : 0);
    };
    std::string notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Mode-000 cases run through RunWithoutRoot. A non-empty result is kept as the reason they
        // could not run.
        if (c.Kind == NotAFile::Unreadable) {
            if (std::string why = RunWithoutRoot([&] { runCase(c); }); !why.empty()) {
                notRun = why;
            }
        } else {
            runCase(c);
        }
    }
    if (!notRun.empty()) {
        // The skip comes after the loop, so every other case has already run and been checked.
        GTEST_SKIP() << "the cases of mode 000 did not run: " << notRun;
    }
}

TEST(ScreenProgression, DamagedFirstScreenStillStartsTheGame)
{
    TempDir dir;
    // Enemy type 0 lies outside 1 to 8, on the level's very first screen.
    WriteLevel(dir, 1, Join({Screen(1, {{10, 20, 0}}), Screen(2)}));
    GameHarness h(dir.Path(), {}, NoText);
    auto& p = h.P();
    h.StartGame();
    EXPECT_EQ(h.Messages(), std::vector<std::string>{"LEVEL1.SF!: screen 1: enemy 1 has type 0, not 1 to 8"});
    EXPECT_TRUE(p.FLoaded());
    EXPECT_EQ(Mark(p), 1);
    // The bad entry is the only one, so no enemy is kept, but the screen still loads and the game
    // starts.
    EXPECT_EQ(p.FActiveEnemys(), 0);
    EXPECT_TRUE(h.Tick());
    p.LoadScreen();
    EXPECT_EQ(Mark(p), 2);
}

}  // namespace
}  // namespace ulvaren::test
