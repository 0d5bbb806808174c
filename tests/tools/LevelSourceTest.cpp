// SPDX-License-Identifier: MIT
// Level sources: build, dump and build again give the same bytes; faults are
// named by file and line.
#include "GameHarness.h"
#include "LevelSource.h"
#include "ToolMain.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

// Copies byte values into a string so scenarios compare directly with file contents.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The tiles of a screen: cell k holds pick(k).
template <typename F>
std::vector<uint8_t> TilesOf(F pick)
{
    // 80 cells form 8 rows of 10. pick's result is narrowed to uint8_t, and the callers keep it
    // within 0 to 255, e.g. 160 + 79 = 239.
    std::vector<uint8_t> tiles(80);
    for (int k = 0; k < 80; ++k) {
        tiles[static_cast<std::size_t>(k)] = static_cast<uint8_t>(pick(k));
    }
    return tiles;
}

TEST(LevelSource, DumpThenBuildGivesTheSameBytes)
{
    struct Case {
        const char* Name;
        std::string Scenario;
    };
    // Each case is a scenario that must survive dump and build unchanged. An empty file must
    // rebuild as an empty file. Enemy coordinates reach 0 and 65535, with types from 1 to 8. Two
    // values alone, 255 and 93, fill a screen. The last case uses 240 different tile values, 0 to
    // 239, more than there are printable ASCII characters for the legend.
    const Case cases[] = {
        {"no screens", ""},
        {"floors and enemies",
         Bytes(ScreenRecord(FloorTiles(1), {{100, 120, 1}, {0, 0, 8}, {65535, 65535, 2}})) +
             Bytes(ScreenRecord(TilesOf([](int k) { return k >= 70 ? (k % 3 == 0 ? 0 : 2) : (k == 45 ? 50 : 0); }),
                                {{1, 2, 3}, {4, 5, 4}, {6, 7, 5}, {8, 9, 6}, {10, 11, 7}}))},
        {"high values, few of them", Bytes(ScreenRecord(TilesOf([](int k) { return k % 2 == 0 ? 255 : 93; }), {}))},
        {"more values than characters",
         Bytes(ScreenRecord(TilesOf([](int k) { return k; }), {})) +
             Bytes(ScreenRecord(TilesOf([](int k) { return 80 + k; }), {})) +
             Bytes(ScreenRecord(TilesOf([](int k) { return 160 + k; }), {{5, 5, 1}}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const fs::path scenario = dir.Write("LEVEL1.SF!", c.Scenario);
        const fs::path source = dir.Path() / "level1.txt";
        const fs::path rebuilt = dir.Path() / "again.SF!";
        // dump writes the text source, and build turns it back into bytes that must equal the
        // scenario. dump without an output file must print that same text.
        ASSERT_EQ(RunLevel({"dump", scenario.string(), source.string()}).Status, 0);
        const ToolRun r = RunLevel({"build", source.string(), rebuilt.string()});
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(ReadWholeFile(rebuilt.string()), c.Scenario);
        const ToolRun toStdout = RunLevel({"dump", scenario.string()});
        EXPECT_EQ(toStdout.Out, ReadWholeFile(source.string()));
    }
}

TEST(LevelSource, ReadsTheLayoutALevelMakerWrites)
{
    // Mixes CRLF and LF endings, whole-line and trailing ';' comments, an indented comment between
    // rows and a blank line before "end". The test requires every one of these to be accepted.
    const std::string text =
        "; first level\r\n"
        "tile . 0\n"
        "tile # 1   ; stone\n"
        "screen\n"
        "..........\n..........\n..........\n..........\n"
        "  ; a note between the rows\n"
        "....#.....\n..........\n..........\r\n##########\n"
        "enemy 100 120 2\n"
        "\n"
        "end\n";
    const std::vector<TScreenRecord> screens = tools::ParseLevelSource(text, "l.txt");
    ASSERT_EQ(screens.size(), 1u);
    // Row 5 "....#....." puts tile 1 at 4*10 + 4 = 44. The last row fills cells 70 to 79, while 69
    // ends row 7 and stays 0.
    EXPECT_EQ(screens[0].Tiles[44], 1);
    EXPECT_EQ(screens[0].Tiles[70], 1);
    EXPECT_EQ(screens[0].Tiles[69], 0);
    ASSERT_EQ(screens[0].Count, 1);
    EXPECT_EQ(screens[0].Enemies[0], (TScenarioEnemy{100, 120, 2}));
    // After the 80 tile bytes come the enemy count 1, then x 100 and y 120 as 16-bit little-endian
    // values (0x64 0x00, 0x78 0x00), then type 2.
    EXPECT_EQ(tools::EncodeScenario(screens).substr(80), std::string("\x01\x64\x00\x78\x00\x02", 6));
}

TEST(LevelSource, FaultsNameTheFileAndLine)
{
    const std::string legend = "tile . 0\ntile # 1\n";          // lines 1, 2
    const std::string rows = "..........\n..........\n..........\n..........\n"
                             "..........\n..........\n..........\n##########\n";  // lines 4 to 11
    struct Case {
        std::string Text;
        const char* Message;
    };
    const Case cases[] = {
        {"screen\n.........\n", "l.txt:4: row 1 of screen 1 has 9 characters, not 10"},
        {"screen\n.......... \n", "l.txt:4: row 1 of screen 1 has 11 characters, not 10 (it ends in a space)"},
        {"screen\n.....\t....\n", "l.txt:4: column 6: a tab is not in the tile legend"},
        {"screen\n ..........\n", "l.txt:4: row 1 of screen 1 has 11 characters, not 10 (it starts with a space)"},
        {"screen\n..........\n\n", "l.txt:5: blank line where row 2 of screen 1 should be"},
        {"screen\n\v\n", "l.txt:4: row 1 of screen 1 has 1 characters, not 10"},
        {"screen\n" + rows.substr(11) + "end\n",
         "l.txt:11: \"end\" after only 7 rows of screen 1: a screen has 8 rows of 10 characters"},
        {"screen\n" + rows.substr(11) + "enemy 1 1 1\nend\n", "l.txt:11: \"enemy\" after only 7 rows of screen 1"},
        {"screen\n..........\n.........x\n", "l.txt:5: column 10: 'x' is not in the tile legend"},
        {"screen\n" + rows + "..........\nend\n", "l.txt:12: expected \"enemy X Y TYPE\" or \"end\""},
        {"screen\n" + rows + "enemy 1 1 1\nenemy 1 1 1\nenemy 1 1 1\nenemy 1 1 1\nenemy 1 1 1\nenemy 1 1 1\n",
         "l.txt:17: screen 1 has more than 5 enemies"},
        {"screen\n" + rows + "enemy 1 1 9\nend\n", "l.txt:12: enemy type must be 1 to 8, not \"9\""},
        {"screen\n" + rows + "enemy 1 1 0\nend\n", "l.txt:12: enemy type must be 1 to 8, not \"0\""},
        {"screen\n" + rows + "enemy 65536 1 1\nend\n", "l.txt:12: enemy x must be 0 to 65535"},
        {"screen\n" + rows + "enemy 1 -1 1\nend\n", "l.txt:12: enemy y must be 0 to 65535"},
        {"screen\n" + rows + "enemy 1 1\nend\n", "l.txt:12: expected: enemy X Y TYPE"},
        {"screen\n" + rows, "l.txt:3: screen 1 has no \"end\""},
        {"tile x 256\n", "l.txt:3: tile value must be 0 to 255"},
        {"tile xy 1\n", "l.txt:3: tile character must be one printable ASCII character"},
        {"enemy 1 1 1\n", "l.txt:3: \"enemy\" outside a screen"},
        {"level 1\n", "l.txt:3: unknown line \"level\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // A case that parses without throwing is a failure. Otherwise only the message's presence
        // in what() is checked.
        try {
            tools::ParseLevelSource(legend + c.Text, "l.txt");
            ADD_FAILURE() << "no error";
        } catch (const tools::ToolError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
}

TEST(LevelSource, CutFilesFailCleanly)
{
    // Every cut from 1 byte up to one byte short of the whole record must exit with 1 and report
    // the cut record. Length 0 is left out because an empty scenario is a valid level with no
    // screens.
    const std::string scenario = Bytes(ScreenRecord(FloorTiles(3), {{100, 120, 1}, {40, 120, 2}}));
    const std::string source = tools::FormatLevelSource(tools::ParseLevelSource(
        "tile . 0\ntile # 1\nscreen\n..........\n..........\n..........\n..........\n..........\n..........\n"
        "..........\n##########\nenemy 3 4 5\nend\n", "l.txt"));
    TempDir dir;
    for (std::size_t length = 1; length < scenario.size(); ++length) {
        const fs::path cut = dir.Write("LEVEL1.SF!", scenario.substr(0, length));
        const ToolRun r = RunLevel({"dump", cut.string()});
        EXPECT_EQ(r.Status, 1) << "length " << length;
        EXPECT_NE(r.Err.find("LEVEL1.SF!: screen 1: record cut short"), std::string::npos) << r.Err;
    }
    // Some prefixes may parse without error, so none is required to throw. The only requirement is
    // that any ToolError starts with the file name "cut.txt:".
    for (std::size_t length = 0; length < source.size(); ++length) {
        try {
            tools::ParseLevelSource(source.substr(0, length), "cut.txt");
        } catch (const tools::ToolError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cut.txt:", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace ulvaren::test
