// SPDX-License-Identifier: MIT
// The scenario file format: one level's screens, read front to back. Shared by
// the game's screen loader and the data tools, so the two can never disagree
// on what a good file is.
//
// A scenario file ("LEVEL1.SF!", "LEVEL2.SF!", ...) is nothing but screen
// records back to back: no header, no count, no trailer. The end of the file
// ends the level. One screen record is
//
//   80 bytes   tile map, row by row from the top, ten cells a row, each cell
//              one unsigned byte (0 free, 1 to 50 a drawn tile, every non-zero
//              value solid)
//    1 byte    enemy count n, 0 to 5
//   5n bytes   n enemy entries: u16 EX, u16 EY (little-endian, the enemy's
//              top-left corner in frame pixels), u8 EType (1 to 8)
//
// so a record is 81 + 5n bytes long. The format carries no check of its own;
// the reader finds three faults, each reported with the file, the screen
// number (from 1, counted from the start of the file) and what is wrong:
//
//   LEVEL2.SF!: screen 3: record cut short in the tile map (40 of 80 bytes)
//   LEVEL2.SF!: screen 3: enemy count 7 is above 5
//   LEVEL2.SF!: screen 3: enemy 2 has type 9, not 1 to 8
//
// A fault is raised before anything of the faulty field is handed out, so a
// caller never sees more than five enemies or a type outside 1 to 8. After an
// enemy count or type fault the stream is moved past the damaged record, whose
// length is still known, so the next record can be read as usual; after a
// record cut short the stream stands at the end of the file.
//
// Fewer bytes than a tile map where a record should begin are no screen at
// all: the level ends before them, and they are reported as a record cut
// short in the tile map.
#pragma once

#include "GameMain.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ulvaren {

constexpr int ScreenTileCount = 80;   // tile bytes of a screen record
constexpr int EnemyEntrySize = 5;     // bytes of an enemy entry
constexpr int MaxEnemyType = 8;       // types 1 to 8: 32 frames each in a 255-frame bank

// One enemy entry as it stands in the file.
struct TScenarioEnemy {
    uint16_t EX = 0;
    uint16_t EY = 0;
    uint8_t EType = 0;
    friend bool operator==(const TScenarioEnemy&, const TScenarioEnemy&) = default;
};

// One screen record. Count is the number of entries kept in Enemies: after a
// fault, only the whole and valid entries before it.
struct TScreenRecord {
    std::array<uint8_t, ScreenTileCount> Tiles{};
    uint8_t Count = 0;
    std::array<TScenarioEnemy, MaxEnemys> Enemies{};
};

// Which field of a screen record a fault lies in.
enum class TScreenField : uint8_t { Tiles, EnemyCount, EnemyX, EnemyY, EnemyType };

struct TScenarioFault {
    std::string File;             // the file's name as it was opened
    int Screen = 0;               // from 1
    TScreenField Field = TScreenField::Tiles;
    int Enemy = 0;                // 1 to 5 for a fault in an enemy entry, else 0
    std::string Message;          // the whole text: "FILE: screen N: fault"
};

// A damaged screen record. what() is Fault.Message.
class EScenarioError : public Exception {
public:
    explicit EScenarioError(TScenarioFault fault);
    [[nodiscard]] const TScenarioFault& Fault() const { return FFault; }

private:
    TScenarioFault FFault;
};

// Reads one screen record from where the stream stands, field by field, so a
// caller can keep each part as soon as it has been checked. Call ReadTiles,
// then ReadCount, then ReadEnemy for 1 to the count, in that order. Each raises
// EScenarioError on a fault. The Try forms read the same and return the fault
// instead of raising it, for a reader that meets many damaged records in a row
// and goes on past each.
class TScreenReader {
public:
    // screen is the record's number when the caller has counted the records
    // before it; 0 finds it from the start of the file when a fault needs it.
    explicit TScreenReader(TFileStream& stream, int screen = 0);

    // Reads the 80 tile bytes into tiles. When the file ends first, the bytes
    // that were there are in tiles and the rest are left as they were.
    void ReadTiles(uint8_t* tiles);
    // The enemy count, 0 to MaxEnemys.
    uint8_t ReadCount();
    // Entry index (1 to the count). Only a whole entry with a type from 1 to
    // MaxEnemyType is returned.
    TScenarioEnemy ReadEnemy(int index);

    // count and enemy are set only when there is no fault.
    std::optional<TScenarioFault> TryTiles(uint8_t* tiles);
    std::optional<TScenarioFault> TryCount(uint8_t& count);
    std::optional<TScenarioFault> TryEnemy(int index, TScenarioEnemy& enemy);

private:
    TScenarioFault Fault(TScreenField field, int enemy, const std::string& fault);
    TScenarioFault CutShort(TScreenField field, int enemy, const std::string& where, int64_t got, int64_t need);
    // Moves the stream to the end of the current record, as far as the file goes.
    void SkipEntries(int count);
    std::optional<TScenarioFault> TryWord(uint16_t& value, TScreenField field, int enemy);

    TFileStream& FStream;
    int64_t FStart;       // where the record begins
    int FScreen;          // 0 until a fault counts it
    int FCount = 0;
};

// The screen number of the record that begins at recordStart, counting the
// records from the start of the file. Leaves the stream where it was.
int ScreenNumberAt(TFileStream& stream, int64_t recordStart);

// Whether a whole tile map is left where the stream stands: where it is not,
// the level ends there.
bool TileMapFits(const TFileStream& stream);

// The fault of the bytes left where the stream stands, too few for a tile
// map: "FILE: screen N: record cut short in the tile map (K of 80 bytes)".
TScenarioFault TileMapCutShort(TFileStream& stream);

// The fault of the file's last record when the file ends inside it (the
// record is cut short, or its count reaches past the end), found by walking
// the records from the start. Leaves the stream where it was.
std::optional<TScenarioFault> FaultAtTheEnd(TFileStream& stream);

// Reads one whole record with TScreenReader. On a fault, record holds what was
// read before it (Count the valid entries) and the error is raised.
void ReadScreenRecord(TScreenReader& reader, TScreenRecord& record);
// The same, returning the fault instead of raising it.
std::optional<TScenarioFault> TryScreenRecord(TScreenReader& reader, TScreenRecord& record);

// A whole scenario file, for the tools.
struct TScenarioContents {
    std::vector<TScreenRecord> Screens;  // every record met, damaged ones as far as they were read
    std::vector<TScenarioFault> Faults;  // in file order; reading goes on after a fault where it can
};

// Reads every record of the file at fileName. A missing or unreadable file
// raises the open error; damage is reported in Faults, not raised.
TScenarioContents ReadScenarioFile(const std::string& fileName);
// The same for the bytes of a file named fileName, already in memory.
TScenarioContents ReadScenarioBytes(const std::string& fileName, std::span<const uint8_t> bytes);

// The bytes of one record as the game reads it (Count entries of Enemies).
std::vector<uint8_t> EncodeScreenRecord(const TScreenRecord& record);
// The same bytes, added at the end of bytes.
void AppendScreenRecord(const TScreenRecord& record, std::vector<uint8_t>& bytes);

}  // namespace ulvaren
