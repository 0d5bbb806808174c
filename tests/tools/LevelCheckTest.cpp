// SPDX-License-Identifier: MIT
// ulvaren-level check: each kind of finding on a small game folder, with its
// severity, and the exit status that follows from it.
#include "LevelFixture.h"
#include "HeroReach.h"
#include "LevelCheck.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace ulvaren::test {
namespace {

// A floor screen with one cell overwritten; cells are numbered row * 10 + column, so cell 5 is row
// 0, column 5 and cell 71 is row 7, column 1.
std::vector<uint8_t> WithTile(int cell, uint8_t value)
{
    std::vector<uint8_t> tiles = FloorTiles(1);
    tiles[static_cast<std::size_t>(cell)] = value;
    return tiles;
}

// The floor, and column `column` solid from row `top` down to the floor.
std::vector<uint8_t> Column(int column, int top, int rows)
{
    std::vector<uint8_t> tiles = FloorTiles(1);
    // Fills rows top to top + rows - 1 of one column: Column(9, 0, 7) fills rows 0 to 6, leaving
    // no gap above the floor row 7, while Column(8, 1, 6) leaves row 0 open.
    for (int row = top; row < top + rows; ++row) {
        tiles[static_cast<std::size_t>(row * 10 + column)] = 1;
    }
    return tiles;
}

// Scans the output one line at a time; a line matches when it starts with prefix and holds text
// anywhere after it.
bool HasLine(const std::string& out, const std::string& prefix, const std::string& text)
{
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        // On the last line find gives npos, and substr then takes the rest of the string.
        const std::string line = out.substr(start, end - start);
        // rfind anchored at 0 is a starts-with test.
        if (line.rfind(prefix, 0) == 0 && line.find(text) != std::string::npos) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

TEST(LevelCheck, AGoodFolderHasNoFindings)
{
    LevelFolder folder;
    // The fixture's level 1 already has one screen, as the progress lines below show; level 2 gets
    // two.
    folder.Level(2, FloorScreen() + FloorScreen());
    const ToolRun r = RunLevel({"check", folder.Path()});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, folder.Path() + ": 0 errors, 0 warnings\n");
    EXPECT_EQ(r.Err, "");

    // A check past its interval tells how far it has got after each screen,
    // apart from the findings, which stay the same.
    std::vector<std::string> told;
    // With an empty second argument, progress is told after every screen, so three screens give
    // three lines in file order.
    const auto findings = tools::CheckGameFolder(
        folder.Path(), tools::CheckProgress([&told](const std::string& line) { told.push_back(line); }, {}));
    EXPECT_TRUE(findings.empty());
    EXPECT_EQ(told, (std::vector<std::string>{"LEVEL1.SF!: 1 of 1 screens checked",
                                               "LEVEL2.SF!: 1 of 2 screens checked",
                                               "LEVEL2.SF!: 2 of 2 screens checked"}));

    // A bound on the screens checked leaves the rest out, with a note.
    const ToolRun bounded = RunLevel({"check", folder.Path(), "--max-screens", "1"});
    EXPECT_EQ(bounded.Status, 0);
    EXPECT_EQ(bounded.Out, "note: LEVEL2.SF!: screen 2 not checked (--max-screens 1)\n" + folder.Path() +
                               ": 0 errors, 0 warnings\n");
    // A bound of 0 is refused with status 2, apart from status 1, which is kept for error
    // findings.
    EXPECT_EQ(RunLevel({"check", folder.Path(), "--max-screens", "0"}).Status, 2);
}

TEST(LevelCheck, ReportsEachKindOfFinding)
{
    using Change = std::function<void(LevelFolder&)>;
    struct Case {
        const char* Name;
        Change Make;
        bool IsError;
        std::string Text;
        // Checked only when non-empty.
        std::string Absent = {};  // told already by Text, so not again
    };
    // Built once outside the lambdas and captured by value: tile 60 in cell 5 of an otherwise
    // plain floor.
    const std::string cell60 = Bytes(ScreenRecord(WithTile(5, 60), {}));
    // Held open with a good sprite waiting, so that a check that opens it
    // finds a sprite instead of waiting for a writer.
    const auto pipe = std::make_shared<std::optional<NotAFileAt>>();
    const Case cases[] = {
        {"stray byte after the last screen", [](LevelFolder& f) { f.Level(1, FloorScreen() + std::string(1, '\x07')); },
         true, "LEVEL1.SF!: screen 2: record cut short in the tile map (1 of 80 bytes)"},
        {"later level file a folder", [](LevelFolder& f) { f.Dir.MakeDir("LEVEL2.SF!"); }, true,
         "LEVEL2.SF!: cannot be read: Cannot open file \"LEVEL2.SF!\". It is not a regular file."},
        {"enemy frame a named pipe",
         [pipe](LevelFolder& f) {
             // The regular sprite is removed first so the pipe can take its name.
             fs::remove(f.Dir.Path() / "SPRITES.NEW/f7.IMG");
             pipe->emplace(f.Dir, "SPRITES.NEW/f7.IMG", NotAFile::Pipe, SolidSprite(20, 24, 2));
         },
         true, "SPRITES.NEW/f7.IMG: damaged sprite file: Cannot open file \"SPRITES.NEW/f7.IMG\". It is not a regular file."},
        {"zero byte in a tile name",
         [](LevelFolder& f) { f.Level(1, FloorScreen(), 32, {std::string("t1.IMG\0x", 8), "t2.IMG"}); }, true,
         "LEVEL1.ITM: name 1 (tile 1): \"t1.IMG\\x00x\" holds a control byte; the game skips it"},
        {"record cut short", [](LevelFolder& f) { f.Level(1, FloorScreen() + std::string(10, '\0')); }, true,
         "LEVEL1.SF!: screen 2: record cut short"},
        {"enemy count above 5",
         [](LevelFolder& f) {
             std::string s = FloorScreen();
             // Byte 80 follows the 80 tile bytes and is the enemy count.
             s[80] = 7;
             f.Level(1, s);
         },
         true, "LEVEL1.SF!: screen 1: enemy count 7 is above 5"},
        {"type outside 1 to 8", [](LevelFolder& f) { f.Level(1, Bytes(ScreenRecord(FloorTiles(1), {{100, 144, 9}}))); },
         true, "LEVEL1.SF!: screen 1: enemy 1 has type 9"},
        {"empty later level", [](LevelFolder& f) { f.Level(2, ""); }, true,
         "LEVEL2.SF!: empty; the game reports it and ends there"},
        {"later level shorter than a screen", [](LevelFolder& f) { f.Level(2, std::string(79, '\0')); }, true,
         "LEVEL2.SF!: screen 1: record cut short in the tile map (79 of 80 bytes)"},
        {"later level a dangling link",
         [](LevelFolder& f) { fs::create_symlink(f.Dir.Path() / "gone", f.Dir.Path() / "LEVEL2.SF!"); }, true,
         "LEVEL2.SF!: cannot be read: Cannot open file \"LEVEL2.SF!\". No such file or directory"},
        {"later level a link loop", [](LevelFolder& f) { fs::create_symlink("LEVEL2.SF!", f.Dir.Path() / "LEVEL2.SF!"); },
         true, "LEVEL2.SF!: cannot be read: Cannot open file \"LEVEL2.SF!\". Too many levels of symbolic links"},
        {"empty first level",
         [](LevelFolder& f) {
             // An empty first level is only a warning here because a second level follows it.
             f.Level(1, "");
             f.Level(2, FloorScreen());
         },
         false, "LEVEL1.SF!: no screens"},
        {"list name outside the game folder",
         [](LevelFolder& f) { f.Level(1, FloorScreen(), 32, {"t1.IMG", "..\\../t2.IMG"}); }, false,
         "LEVEL1.ITM: name 2 (tile 2): \"..\\../t2.IMG\" lies outside the game folder"},
        {"list name from the root",
         [](LevelFolder& f) { f.Level(1, FloorScreen(), 32, {"t1.IMG", "/nonexistent/t2.IMG"}); }, false, "LEVEL1.ITM: name 2 (tile 2): \"/nonexistent/t2.IMG\" lies outside the game folder"},
        {"gap in the numbering", [](LevelFolder& f) { f.Level(3, FloorScreen()); }, false,
         "LEVEL3.SF!: never reached: LEVEL2.SF! is missing, so the game ends after level 1"},
        {"no first level", [](LevelFolder& f) { fs::remove(f.Dir.Path() / "LEVEL1.SF!"); }, true,
         "LEVEL1.SF!: missing"},
        {"tile list too long",
         [](LevelFolder& f) { f.Level(1, FloorScreen(), 32, std::vector<std::string>(51, "t1.IMG")); }, true,
         "LEVEL1.ITM: 51 names, at most 50"},
        {"hero frame missing", [](LevelFolder& f) { fs::remove(f.Dir.Path() / "SPRITES.NEW/hero05.IMG"); }, true,
         "SPRITES.NEW/hero05.IMG: hero frame 5 is missing"},
        {"sprite folder emptied",
         [](LevelFolder& f) {
             // Every sprite, hero frames included, is removed. Absent makes sure the 28 missing
             // frames come as one summary line, not one line per frame.
             for (const auto& entry : fs::directory_iterator(f.Dir.Path() / "SPRITES.NEW")) {
                 fs::remove(entry.path());
             }
         },
         true, "28 hero frames missing: SPRITES.NEW/hero01.IMG ... SPRITES.NEW/hero03kM.IMG", "hero frame 1 is missing"},
        {"hero frame damaged", [](LevelFolder& f) { f.Dir.Write("SPRITES.NEW/hero03.IMG", std::string("\x01\x00", 2)); },
         true, "SPRITES.NEW/hero03.IMG: hero frame 3: damaged sprite file: Stream read error"},
        {"title picture missing", [](LevelFolder& f) { fs::remove(f.Dir.Path() / "VORNACK.PIC"); }, true,
         "VORNACK.PIC: the title picture is missing"},
        {"used tile missing", [](LevelFolder& f) { fs::remove(f.Dir.Path() / "SPRITES.NEW/t1.IMG"); }, true,
         "LEVEL1.ITM: name 1 (tile 1): SPRITES.NEW/t1.IMG is missing, and the level uses it"},
        {"unused tile missing", [](LevelFolder& f) { fs::remove(f.Dir.Path() / "SPRITES.NEW/t2.IMG"); }, false,
         "LEVEL1.ITM: name 2 (tile 2): SPRITES.NEW/t2.IMG is missing (not used by this level)"},
        {"enemy frame damaged", [](LevelFolder& f) { f.Dir.Write("SPRITES.NEW/f7.IMG", SpriteFile(20, 24, {1, 2})); },
         true, "LEVEL1.STF: name 7 (frame 7): SPRITES.NEW/f7.IMG: damaged sprite file: 2 of 480 pixel bytes"},
        {"tile above 50", [cell60](LevelFolder& f) { f.Level(1, cell60); }, false,
         "LEVEL1.SF!: screen 1: tile 60 (1 cell) is solid but draws nothing"},
        {"tile beyond the list", [](LevelFolder& f) { f.Level(1, Bytes(ScreenRecord(WithTile(5, 3), {}))); }, false,
         "LEVEL1.SF!: screen 1: tile 3 (1 cell) is beyond the 2 names of LEVEL1.ITM; it is solid but draws nothing"},
        {"tile left from the level before",
         [](LevelFolder& f) { f.Level(2, Bytes(ScreenRecord(WithTile(5, 2), {})), 32, {"t1.IMG"}); }, false,
         "LEVEL2.SF!: screen 1: tile 2 (1 cell) is beyond the 1 names of LEVEL2.ITM; it shows t2.IMG left from level 1"},
        {"enemy without floor", [](LevelFolder& f) { f.Level(1, Bytes(ScreenRecord(FloorTiles(1), {{100, 60, 1}}))); },
         false, "LEVEL1.SF!: screen 1: enemy 1 at (100, 60): neither floor probe finds a tile"},
        {"enemy type without frames",
         [](LevelFolder& f) { f.Level(1, Bytes(ScreenRecord(FloorTiles(1), {{100, 144, 2}}))); }, false,
         "enemy 1 at (100, 144): type 2 needs frames 33 to 64, LEVEL1.STF names 32; the enemy is invisible"},
        {"enemy list missing",
         [](LevelFolder& f) {
             // The enemy stands on the floor so that only the missing list can make it invisible.
             // Absent keeps the per-enemy line out, since the list's own warning already tells it.
             f.Level(2, Bytes(ScreenRecord(FloorTiles(1), {{100, 144, 1}})));
             fs::remove(f.Dir.Path() / "LEVEL2.STF");
         },
         false,
         "LEVEL2.STF: missing; level 2 counts 0 enemy frames, so its enemies are invisible and still deadly (copy "
         "LEVEL1.STF to use its frames)",
         "the enemy is invisible"},
        {"tile list missing",
         [](LevelFolder& f) {
             // Without LEVEL2.ITM the tile names of level 1 stay in use.
             f.Level(2, FloorScreen());
             fs::remove(f.Dir.Path() / "LEVEL2.ITM");
         },
         false, "LEVEL2.ITM: missing; level 2 keeps drawing the tiles of the level before"},
        {"enemy without death frames", [](LevelFolder& f) { f.Level(1, FloorScreen(), 20); }, false,
         "type 1 needs frames 1 to 32, LEVEL1.STF names 20; when it dies it shows frame 20"},
        {"no floor under the hero's start", [](LevelFolder& f) { f.Level(1, Bytes(ScreenRecord(WithTile(71, 0), {}))); },
         false, "LEVEL1.SF!: screen 1: no floor under the hero's start at (20, 144)"},
        {"enemy at the hero's start",
         [](LevelFolder& f) { f.Level(2, Bytes(ScreenRecord(FloorTiles(1), {{50, 120, 1}})) + FloorScreen()); },
         false, "LEVEL2.SF!: screen 1: enemy 1 at (50, 120) is within 40 px of the hero's start"},
        {"exit walled off",
         [](LevelFolder& f) { f.Level(2, FloorScreen() + Bytes(ScreenRecord(Column(9, 0, 7), {}))); }, false,
         "LEVEL2.SF!: screen 2: the hero cannot reach the exit at x 280"},
        {"no sprite folder",
         [](LevelFolder& f) {
             // Each file is moved up into the game folder first, because fs::remove deletes only
             // an empty directory.
             for (const auto& entry : fs::directory_iterator(f.Dir.Path() / "SPRITES.NEW")) {
                 fs::rename(entry.path(), f.Dir.Path() / entry.path().filename());
             }
             fs::remove(f.Dir.Path() / "SPRITES.NEW");
         },
         false, "SPRITES.NEW: no sprite folder"},
    };
    // Each case starts from a fresh fixture folder. An error must come with status 1, while
    // warnings alone leave the status at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelFolder folder;
        c.Make(folder);
        const ToolRun r = RunLevel({"check", folder.Path()});
        EXPECT_TRUE(HasLine(r.Out, c.IsError ? "error: " : "warning: ", c.Text)) << r.Out;
        EXPECT_EQ(r.Status, c.IsError ? 1 : 0) << r.Out;
        if (!c.Absent.empty()) {
            // The follow-on message must not appear anywhere in the output.
            EXPECT_EQ(r.Out.find(c.Absent), std::string::npos) << r.Out;
        }
    }
}

// The exit is judged by trying the hero's own walk and jump: what he can
// climb or leap is no wall, what he cannot is one.
TEST(LevelCheck, AnExitIsWalledOffOnlyWhenNoJumpGetsPast)
{
    // Clears cells 73 to 77, columns 3 to 7 of the floor row, a five-tile pit; narrowPit clears
    // only column 5.
    std::vector<uint8_t> widePit = FloorTiles(1);
    for (int cell = 73; cell <= 77; ++cell) {
        widePit[static_cast<std::size_t>(cell)] = 0;
    }
    std::vector<uint8_t> narrowPit = FloorTiles(1);
    narrowPit[75] = 0;
    // Walled off, the check names where he gets furthest and what stops him.
    struct Case {
        const char* Name;
        std::vector<uint8_t> Tiles;
        std::string Stop;  // empty: he gets through
    };
    // Steps up to three tiles high (rows 4 to 6) and a one-tile pit are passable. A wall reaching
    // row 0, a gap above one only at row 0, and a five-tile pit are not.
    const Case cases[] = {
        {"open floor", FloorTiles(1), ""},
        {"a step of one tile", Column(9, 6, 1), ""},
        {"a step of two tiles", Column(8, 5, 2), ""},
        {"a step of three tiles", Column(8, 4, 3), ""},
        {"a wall to the top", Column(9, 0, 7),
         "he gets no further than x 254 (y 144), where tile 1 at row 6, column 9 stands in his way"},
        {"a wall with a gap higher than a jump", Column(8, 1, 6),
         "he gets no further than x 223 (y 144), where tile 1 at row 6, column 8 stands in his way"},
        {"a pit one tile wide", narrowPit, ""},
        {"a pit five tiles wide", widePit,
         "he gets no further than x 78 (y 144), where a gap or a drop has nothing he can reach beyond it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelFolder folder;
        folder.Level(1, Bytes(ScreenRecord(c.Tiles, {})));
        const ToolRun r = RunLevel({"check", folder.Path()});
        // With Stop empty, the searched text ends at "x 280: ", so no walled-off warning of any
        // kind may appear.
        EXPECT_EQ(HasLine(r.Out, "warning: ", "cannot reach the exit at x 280: " + c.Stop), !c.Stop.empty()) << r.Out;
    }
}

// Rows written as in a level source, '#' for tile 1: eight of ten cells.
std::vector<uint8_t> Rows(const std::vector<std::string>& rows)
{
    // Any character other than '#' is an empty cell; there is no length check, so callers pass
    // eight rows of ten.
    std::vector<uint8_t> tiles;
    for (const std::string& row : rows) {
        for (const char c : row) {
            tiles.push_back(c == '#' ? 1 : 0);
        }
    }
    return tiles;
}

// How exactly the player must time the jumps a screen asks for: of every way
// to the exit the one whose tightest jump is widest counts, told as a note,
// and as a warning when fewer than 4 take-off positions (a pixel a tick) land.
TEST(LevelCheck, TakeOffWindowOfTheEasiestWayToTheExit)
{
    const std::string empty(10, '.');
    // Rows 0 to 4 stay empty; the caller gives rows 5 to 7, row 7 being the floor row.
    const auto screen = [&empty](const std::string& row5, const std::string& row6, const std::string& row7) {
        return Rows({empty, empty, empty, empty, empty, row5, row6, row7});
    };
    const std::string floor(10, '#');
    const std::string tightest = "the tightest jump on the way to the exit, Up pressed walking right at x ";
    struct Case {
        const char* Name;
        std::vector<uint8_t> Tiles;
        std::string Line;  // the whole line; empty: no jump is needed, nothing is said
    };
    // Windows count take-off x positions at one pixel a tick and 30 ms a tick: 107 to 139 is 33
    // positions, 990 ms. 107 to 108 is 2, 60 ms, under the 4-tick line and so a warning. 198 to
    // 201 is exactly 4 and stays a note.
    const Case cases[] = {
        {"open floor", screen(empty, empty, floor), ""},
        {"a step of one tile", screen(empty, ".....#####", floor),
         "note: LEVEL1.SF!: screen 1: take-off window 33 ticks (990 ms): " + tightest +
             "107 to 139 (y 143) carries him onto the floor at y 119 (x 139 to 280)"},
        {"a pit one tile wide", screen(empty, empty, "####.#####"),
         "note: LEVEL1.SF!: screen 1: take-off window 5 ticks (150 ms): " + tightest +
             "104 to 108 (y 144) carries him onto the floor at y 143 (x 139 to 280)"},
        {"a pit one tile wide before a step up", screen(empty, ".....#####", "####.#####"),
         "warning: LEVEL1.SF!: screen 1: take-off window 2 ticks (60 ms), below 4 ticks (120 ms): " + tightest +
             "107 to 108 (y 144) carries him onto the floor at y 119 (x 139 to 280)"},
        {"the same with a block to climb first", screen("...#......", ".....#####", "####.#####"),
         "note: LEVEL1.SF!: screen 1: take-off window 7 ticks (210 ms): " + tightest +
             "102 to 108 (y 95) carries him onto the floor at y 119 (x 139 to 280)"},
        // Exactly 4 ticks is as tight as a fair jump gets: a note, no warning.
        {"a jump of exactly the fair window", Rows({empty, empty, empty, empty, ".....#..#.", empty, "......#...",
                                                    "#####.#.##"}),
         "note: LEVEL1.SF!: screen 1: take-off window 4 ticks (120 ms): " + tightest +
             "198 to 201 (y 119) carries him onto the floor at y 143 (x 232 to 280)"},
        {"a pit at the exit", screen(empty, empty, "#########."),
         "note: LEVEL1.SF!: screen 1: take-off window 21 ticks (630 ms): " + tightest +
             "243 to 263 (y 144) carries him past the exit at x 280"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelFolder folder;
        folder.Level(1, Bytes(ScreenRecord(c.Tiles, {})));
        const ToolRun r = RunLevel({"check", folder.Path()});
        if (c.Line.empty()) {
            EXPECT_EQ(r.Out.find("take-off"), std::string::npos) << r.Out;
        } else {
            // Newlines on both sides make the whole line match, not just a prefix or a substring
            // of a longer line.
            EXPECT_NE(("\n" + r.Out).find("\n" + c.Line + "\n"), std::string::npos) << r.Out;
        }
        // A note is no fault: the summary counts the warning alone.
        const bool warned = c.Line.rfind("warning: ", 0) == 0;
        // One warning is written in the singular, "1 warning".
        EXPECT_NE(r.Out.find(warned ? ": 0 errors, 1 warning\n" : ": 0 errors, 0 warnings\n"), std::string::npos)
            << r.Out;
        // Warnings and notes alone never fail the check.
        EXPECT_EQ(r.Status, 0);
    }
}

// Where the play-test puts the hero on a screen: as he walks in from the
// screens before it, or as at the level's start when they let him nowhere.
TEST(LevelCheck, EntryOfAScreenIsHowHeWalksIn)
{
    const std::string empty(10, '.');
    // Pads the cells into a full 80-byte screen; cells not given stay 0.
    const auto tiles = [](const std::vector<uint8_t>& cells) {
        std::array<uint8_t, 80> out{};
        std::copy(cells.begin(), cells.end(), out.begin());
        return out;
    };
    // Only rows 6 and 7 are given; rows 0 to 5 are empty.
    const auto screen = [&](const std::string& row6, const std::string& row7) {
        return tiles(Rows({empty, empty, empty, empty, empty, empty, row6, row7}));
    };
    const std::string floor(10, '#');
    struct Case {
        const char* Name;
        std::vector<std::array<uint8_t, 80>> Before;  // the screens before the one entered
        int32_t Y;
    };
    const Case cases[] = {
        {"the first screen", {}, 144},
        {"after an open floor", {screen(empty, floor)}, 144},
        // Landing from a jump or a fall, he stands a pixel higher than at the start.
        {"after a step up to the exit", {screen(".....#####", floor)}, 119},
        {"after a floor with a step in the middle", {screen("....##....", floor)}, 143},
        {"after a wall he cannot pass", {tiles(Column(5, 1, 6))}, 144},
        {"after a step up, then an open floor", {screen(".....#####", floor), screen(empty, floor)}, 143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        // The game is built over an empty temporary folder, so the entry is found from the screens
        // passed in alone.
        tools::HeadlessGame game(dir.Path().string());
        std::vector<std::array<uint8_t, 80>> screens = c.Before;
        // The screen entered goes last, and EntryState is given its index, the number of screens
        // before it.
        screens.push_back(screen(empty, floor));
        const tools::HeroState entry = tools::EntryState(game, screens, c.Before.size());
        // Only y varies: 144 when he walks in as at the start, 143 after a landing on the floor,
        // 119 on top of the step.
        EXPECT_EQ(entry.X, 20);
        EXPECT_EQ(entry.Y, c.Y);
        EXPECT_FALSE(entry.Jump);
    }
}

// The jump a level maker builds for, as level-making.md gives it: measured
// with the game's own walk and jump, so a change to either shows here.
TEST(LevelCheck, JumpReachAsDocumented)
{
    TempDir dir;
    tools::HeadlessGame game(dir.Path().string());
    // The standing jump rises 85 px with no sideways travel. The walking jump covers 36 px in its
    // 36 ticks, one pixel a tick, the rate the take-off windows assume.
    const tools::JumpMeasure standing = tools::MeasureJump(game, false);
    const tools::JumpMeasure walking = tools::MeasureJump(game, true);
    EXPECT_EQ(standing.Height, 85);
    EXPECT_EQ(standing.Distance, 0);
    EXPECT_EQ(standing.Ticks, 36);
    EXPECT_EQ(walking.Height, 85);
    EXPECT_EQ(walking.Distance, 36);
    EXPECT_EQ(walking.Ticks, 36);
}

TEST(LevelCheck, EnemyListAboveTheByteCountIsAnError)
{
    LevelFolder folder;
    std::string names;
    // 256 names, one more than a count kept in one byte can reach.
    for (int i = 0; i < 256; ++i) {
        names += "f1.IMG ";
    }
    folder.Dir.Write("LEVEL1.STF", names);
    const ToolRun r = RunLevel({"check", folder.Path()});
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(HasLine(r.Out, "error: ", "LEVEL1.STF: 256 names, at most 255")) << r.Out;
}

TEST(LevelCheck, EveryCutOfAScenarioIsReportedNotCrashed)
{
    // The first record is 80 tile bytes, a count byte and two 5-byte enemies, 91 bytes in all,
    // followed by a plain floor screen. Every shorter prefix cuts one of the two records.
    const std::string full = Bytes(ScreenRecord(FloorTiles(1), {{100, 144, 1}, {200, 144, 1}})) + FloorScreen();
    LevelFolder folder;
    for (std::size_t length = 1; length < full.size(); ++length) {
        if (length == 91) {
            continue;  // a whole first record: nothing is cut
        }
        folder.Level(1, full.substr(0, length));
        const ToolRun r = RunLevel({"check", folder.Path()});
        EXPECT_EQ(r.Status, 1) << "length " << length;
        EXPECT_TRUE(HasLine(r.Out, "error: ", "record cut short")) << r.Out;
    }
}

// A sprite folder the player cannot search hides every picture: one error
// for the folder, not one for each of its files.
TEST(LevelCheck, ASpriteFolderThatCannotBeSearchedIsOneError)
{
    LevelFolder folder;
    // 0644 takes the execute bits off, so the folder can be listed by name but not searched.
    fs::permissions(folder.Dir.Path() / "SPRITES.NEW", fs::perms(0644));
    // RunWithoutRoot returns a reason when the run could not be made without root, which ignores
    // these permissions. Expected output is exactly two lines, the one error and the summary.
    const std::string notRun = RunWithoutRoot([&folder] {
        const std::string out = RunLevel({"check", folder.Path()}).Out;
        EXPECT_TRUE(HasLine(out, "error: ", "SPRITES.NEW: cannot be read: Permission denied; the game reports it"))
            << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    });
    // The bits are restored before any skip, so the temporary folder can be removed afterwards.
    fs::permissions(folder.Dir.Path() / "SPRITES.NEW", fs::perms(0755));
    if (!notRun.empty()) {
        GTEST_SKIP() << "the folder that cannot be searched was not tried: " << notRun;
    }
}

TEST(LevelCheck, AFolderThatIsNotThereIsAFault)
{
    // A missing folder is no finding: its message goes to standard error, and the status is 1.
    const ToolRun r = RunLevel({"check", "/nonexistent/game"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("/nonexistent/game: no such folder"), std::string::npos) << r.Err;
}

}  // namespace
}  // namespace ulvaren::test
