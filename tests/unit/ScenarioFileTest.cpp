// SPDX-License-Identifier: MIT
// The scenario file reader on its own: good files and each fault it finds,
// with the file, screen and field it names.
#include "GameHarness.h"
#include "world/ScenarioFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace ulvaren::test {
namespace {

// Concatenates the parts in order to make a level file of several records; for example, records
// with 0, 2 and 5 enemies take 81, 91 and 106 bytes, which makes 278.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> bytes;
    for (const auto& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// Takes the bytes by value and resizes the copy, so that a record ends partway through a field
// while the caller's vector stays as it was.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// A record with a raw count byte and raw entries, whatever they say.
std::vector<uint8_t> RawRecord(uint8_t count, const std::vector<EnemyEntry>& entries)
{
    std::vector<uint8_t> bytes = ScreenRecord(FloorTiles(), entries);
    // Byte 80, the first after the 80-byte tile map, is the enemy count; it is overwritten with
    // the given value even when that value is above 5.
    bytes[80] = count;
    return bytes;
}

TEST(ScenarioFile, ReadsRecordsAndReportsEachFault)
{
    const EnemyEntry a{100, 120, 2};
    // An x of 0xFFFF checks that the two-byte fields are read as unsigned.
    const EnemyEntry b{0xFFFF, 7, 8};
    // Type 9 lies outside the accepted range of 1 to 8.
    const EnemyEntry bad{5, 5, 9};
    struct Fault {
        int Screen;
        TScreenField Field;
        int Enemy;
        std::string Text;  // after "LEVEL2.SF!: "
    };
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::vector<int> Counts;  // enemies kept, per screen read
        std::vector<Fault> Faults;
    };
    // A fault makes its screen keep no enemies, yet later screens are still read. For example,
    // "cut short in an entry" has 89 bytes: the count, entry 1 in full (5 bytes) and 3 bytes of
    // entry 2. Those 3 bytes hold its two-byte x and half its y, so the fault is EnemyY and screen
    // 1 keeps 1 enemy.
    const Case cases[] = {
        {"empty", {}, {}, {}},
        {"0, 2 and 5 enemies: 278 bytes",
         Join({ScreenRecord(FloorTiles(), {}), ScreenRecord(FloorTiles(), {a, b}),
               ScreenRecord(FloorTiles(), {a, a, a, a, b})}),
         {0, 2, 5},
         {}},
        {"count above 5, then a good screen",
         Join({ScreenRecord({}, {}), RawRecord(7, {a, a, a, a, a, a, a}), ScreenRecord({}, {b})}),
         {0, 0, 1},
         {{2, TScreenField::EnemyCount, 0, "screen 2: enemy count 7 is above 5"}}},
        {"count 6, the first above 5", Join({RawRecord(6, {a, a, a, a, a, a}), ScreenRecord({}, {b})}), {0, 1},
         {{1, TScreenField::EnemyCount, 0, "screen 1: enemy count 6 is above 5"}}},
        {"type 9 in entry 2 of 3", ScreenRecord({}, {a, bad, b}), {1},
         {{1, TScreenField::EnemyType, 2, "screen 1: enemy 2 has type 9, not 1 to 8"}}},
        {"type 0", Join({ScreenRecord({}, {}), ScreenRecord({}, {{1, 1, 0}})}), {0, 0},
         {{2, TScreenField::EnemyType, 1, "screen 2: enemy 1 has type 0, not 1 to 8"}}},
        // Too few bytes for a tile map are no screen: the level ends before them.
        {"cut short in the tiles", Join({ScreenRecord({}, {a}), Cut(ScreenRecord({}, {}), 40)}), {1},
         {{2, TScreenField::Tiles, 0, "screen 2: record cut short in the tile map (40 of 80 bytes)"}}},
        {"one stray byte after the last screen", Join({ScreenRecord({}, {a}), ScreenRecord({}, {}), {7}}), {1, 0},
         {{3, TScreenField::Tiles, 0, "screen 3: record cut short in the tile map (1 of 80 bytes)"}}},
        {"cut short before the count", Cut(ScreenRecord({}, {}), 80), {0},
         {{1, TScreenField::EnemyCount, 0, "screen 1: record cut short before the enemy count"}}},
        {"cut short in an entry", Cut(ScreenRecord({}, {a, b}), 81 + 5 + 3), {1},
         {{1, TScreenField::EnemyY, 2, "screen 1: record cut short in enemy 2 (3 of 5 bytes)"}}},
        {"cut short before a type", Cut(ScreenRecord({}, {a}), 81 + 4), {0},
         {{1, TScreenField::EnemyType, 1, "screen 1: record cut short in enemy 1 (4 of 5 bytes)"}}},
    };
    // Each case writes its bytes to a fresh LEVEL2.SF!, so the file name in every fault is that
    // path.
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.Write("LEVEL2.SF!", c.Bytes).string();
        const TScenarioContents contents = ReadScenarioFile(file);
        // These are assertions so that a wrong screen or fault count stops the case before the
        // loops below index past the end.
        ASSERT_EQ(contents.Screens.size(), c.Counts.size()) << c.Name;
        for (std::size_t i = 0; i < c.Counts.size(); ++i) {
            EXPECT_EQ(contents.Screens[i].Count, c.Counts[i]) << c.Name << " screen " << i + 1;
        }
        ASSERT_EQ(contents.Faults.size(), c.Faults.size()) << c.Name;
        for (std::size_t i = 0; i < c.Faults.size(); ++i) {
            const TScenarioFault& got = contents.Faults[i];
            EXPECT_EQ(got.File, file) << c.Name;
            EXPECT_EQ(got.Screen, c.Faults[i].Screen) << c.Name;
            EXPECT_EQ(got.Field, c.Faults[i].Field) << c.Name;
            EXPECT_EQ(got.Enemy, c.Faults[i].Enemy) << c.Name;
            // The message is the file path, then ": ", then the screen-numbered text.
            EXPECT_EQ(got.Message, file + ": " + c.Faults[i].Text) << c.Name;
        }
    }
}

TEST(ScenarioFile, FieldsAreLittleEndianAndZeroExtended)
{
    TempDir dir;
    std::vector<uint8_t> tiles(80);
    // Each tile byte is i times 3, at most 237, so it fits in a byte and every tile is distinct.
    for (int i = 0; i < 80; ++i) {
        tiles[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i * 3);
    }
    const std::string file =
        dir.Write("L.SF!", Join({tiles, {2, 0x64, 0x00, 0x78, 0x00, 0x02, 0xFF, 0xFF, 0x34, 0x12, 0x08}})).string();
    const TScenarioContents contents = ReadScenarioFile(file);
    ASSERT_EQ(contents.Screens.size(), 1u);
    const TScreenRecord& r = contents.Screens[0];
    EXPECT_TRUE(std::equal(tiles.begin(), tiles.end(), r.Tiles.begin()));
    EXPECT_EQ(r.Enemies[0], (TScenarioEnemy{100, 120, 2}));
    EXPECT_EQ(r.Enemies[1], (TScenarioEnemy{65535, 0x1234, 8}));
    // Encoding the record read back gives the same 91 bytes, so reading and writing agree field
    // for field.
    EXPECT_EQ(EncodeScreenRecord(r), std::vector<uint8_t>(Join({tiles, {2, 0x64, 0x00, 0x78, 0x00, 0x02, 0xFF,
                                                                        0xFF, 0x34, 0x12, 0x08}})));
}

TEST(ScenarioFile, MissingOrNoFileRaisesTheOpenError)
{
    struct Case {
        const char* Name;
        std::optional<NotAFile> Kind;  // none: nothing there
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"folder", NotAFile::Folder},
        {"named pipe", NotAFile::Pipe},
        {"device", NotAFile::Device},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::optional<NotAFileAt> there;
        if (c.Kind) {
            // Puts a folder, pipe or device under the level's name instead of a regular file; the
            // missing case leaves the name free.
            there.emplace(dir, "LEVEL9.SF!", *c.Kind, ScreenRecord(FloorTiles(), {}));
        }
        // In all four cases the open error is raised rather than an empty result with faults.
        EXPECT_THROW(ReadScenarioFile((dir.Path() / "LEVEL9.SF!").string()), EFOpenError) << c.Name;
    }
}

}  // namespace
}  // namespace ulvaren::test
