// SPDX-License-Identifier: MIT
// Reading scenario files: one screen record at a time for the game, a whole
// file with every fault for the tools.
#include "world/ScenarioFile.h"

#include <algorithm>
#include <utility>

namespace ulvaren {

// The fault's message becomes what(), and the whole fault is kept for Fault().
EScenarioError::EScenarioError(TScenarioFault fault) : Exception(fault.Message), FFault(std::move(fault)) {}

// FStart records where the record begins, so a later fault can count the screens up to it.
TScreenReader::TScreenReader(TFileStream& stream, int screen)
    : FStream(stream), FStart(stream.Position()), FScreen(screen)
{
}

namespace {

// The message joins the file name, "screen" with its number, and the fault text, separated by ":
// ".
TScenarioFault MakeFault(TFileStream& stream, int screen, TScreenField field, int enemy, const std::string& fault)
{
    TScenarioFault f;
    f.File = stream.FileName();
    f.Screen = screen;
    f.Field = field;
    f.Enemy = enemy;
    f.Message = f.File + ": screen " + std::to_string(f.Screen) + ": " + fault;
    return f;
}

std::string CutShortText(const std::string& where, int64_t got, int64_t need)
{
    return "record cut short " + where + " (" + std::to_string(got) + " of " + std::to_string(need) + " bytes)";
}

// An empty optional passes through and a fault is thrown as EScenarioError; each Read form is its
// Try form followed by this call.
void Raise(std::optional<TScenarioFault> fault)
{
    if (fault) {
        throw EScenarioError(std::move(*fault));
    }
}

}  // namespace

TScenarioFault TScreenReader::Fault(TScreenField field, int enemy, const std::string& fault)
{
    // A reader made with screen 0 counts the records only when a fault is reported, then keeps the
    // number for any later fault.
    if (FScreen == 0) {
        FScreen = ScreenNumberAt(FStream, FStart);
    }
    return MakeFault(FStream, FScreen, field, enemy, fault);
}

TScenarioFault TScreenReader::CutShort(TScreenField field, int enemy, const std::string& where, int64_t got,
                                       int64_t need)
{
    return Fault(field, enemy, CutShortText(where, got, need));
}

void TScreenReader::SkipEntries(int count)
{
    // This moves forward by count entries of 5 bytes from the current position; e.g. a count of 7
    // just read skips 35 bytes to where the next record would begin.
    FStream.Seek(FStream.Position() + static_cast<int64_t>(count) * EnemyEntrySize);
}

std::optional<TScenarioFault> TScreenReader::TryTiles(uint8_t* tiles)
{
    // A short read leaves the bytes that arrived in tiles and the stream at the end of the file.
    const int64_t got = FStream.Read(tiles, ScreenTileCount);
    if (got != ScreenTileCount) {
        return CutShort(TScreenField::Tiles, 0, "in the tile map", got, ScreenTileCount);
    }
    return std::nullopt;
}

std::optional<TScenarioFault> TScreenReader::TryCount(uint8_t& count)
{
    uint8_t value = 0;
    if (FStream.Read(&value, 1) != 1) {
        return Fault(TScreenField::EnemyCount, 0, "record cut short before the enemy count");
    }
    // The count is checked before FCount and count are set, so a caller never receives a count
    // above MaxEnemys. Skipping value entries moves the stream to the next record.
    if (value > MaxEnemys) {
        SkipEntries(value);
        return Fault(TScreenField::EnemyCount, 0,
                     "enemy count " + std::to_string(value) + " is above " + std::to_string(MaxEnemys));
    }
    FCount = value;
    count = value;
    return std::nullopt;
}

std::optional<TScenarioFault> TScreenReader::TryWord(uint16_t& value, TScreenField field, int enemy)
{
    uint8_t bytes[2] = {0, 0};
    // got is measured from the entry's start. EX is the entry's first two bytes, while for EY two
    // bytes were already read, so a file ending one byte into EY reports 3 of 5 bytes.
    const int64_t entryStart = FStream.Position() - (field == TScreenField::EnemyY ? 2 : 0);
    if (FStream.Read(bytes, 2) != 2) {
        return CutShort(field, enemy, "in enemy " + std::to_string(enemy), FStream.Position() - entryStart,
                        EnemyEntrySize);
    }
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return std::nullopt;
}

std::optional<TScenarioFault> TScreenReader::TryEnemy(int index, TScenarioEnemy& enemy)
{
    TScenarioEnemy e;
    if (auto fault = TryWord(e.EX, TScreenField::EnemyX, index)) {
        return fault;
    }
    if (auto fault = TryWord(e.EY, TScreenField::EnemyY, index)) {
        return fault;
    }
    if (FStream.Read(&e.EType, 1) != 1) {
        // Both words were read whole, so a missing type byte always means 4 of 5 bytes.
        return CutShort(TScreenField::EnemyType, index, "in enemy " + std::to_string(index), 4, EnemyEntrySize);
    }
    if (e.EType < 1 || e.EType > MaxEnemyType) {
        // Only the entries after this one are skipped; e.g. a count of 3 with a bad type in entry
        // 2 skips one entry of 5 bytes, leaving the stream at the next record.
        SkipEntries(FCount - index);
        return Fault(TScreenField::EnemyType, index,
                     "enemy " + std::to_string(index) + " has type " + std::to_string(e.EType) + ", not 1 to " +
                         std::to_string(MaxEnemyType));
    }
    // enemy is written only after the whole entry has passed.
    enemy = e;
    return std::nullopt;
}

void TScreenReader::ReadTiles(uint8_t* tiles) { Raise(TryTiles(tiles)); }

uint8_t TScreenReader::ReadCount()
{
    uint8_t count = 0;
    Raise(TryCount(count));
    return count;
}

TScenarioEnemy TScreenReader::ReadEnemy(int index)
{
    TScenarioEnemy e;
    Raise(TryEnemy(index, e));
    return e;
}

// Walks the records from offset 0, reading each count byte and jumping 81 + 5 × count bytes. For
// example, a first record with count 2 is 91 bytes long, so a recordStart of 91 gives screen 2.
int ScreenNumberAt(TFileStream& stream, int64_t recordStart)
{
    const int64_t saved = stream.Position();
    int number = 1;
    int64_t position = 0;
    // Records before this one were read whole or skipped by their length, so
    // their count bytes are there; stop anyway if one is not.
    while (position < recordStart && position + ScreenTileCount < stream.Size()) {
        stream.Seek(position + ScreenTileCount);
        uint8_t count = 0;
        stream.ReadBuffer(&count, 1);
        position += ScreenTileCount + 1 + static_cast<int64_t>(count) * EnemyEntrySize;
        ++number;
    }
    stream.Seek(saved);
    return number;
}

bool TileMapFits(const TFileStream& stream) { return stream.Size() - stream.Position() >= ScreenTileCount; }

TScenarioFault TileMapCutShort(TFileStream& stream)
{
    // This is clamped to 0, so a stream standing past the end reports 0 bytes instead of a
    // negative count.
    const int64_t left = std::max<int64_t>(stream.Size() - stream.Position(), 0);
    return MakeFault(stream, ScreenNumberAt(stream, stream.Position()), TScreenField::Tiles, 0,
                     CutShortText("in the tile map", left, ScreenTileCount));
}

// Walks the record lengths as ScreenNumberAt does, remembering where the last record began.
// position ends beyond the size when that record's tile map and count byte don't fit or its
// entries reach past the end, and equals the size when the file ends on a record boundary.
std::optional<TScenarioFault> FaultAtTheEnd(TFileStream& stream)
{
    const int64_t saved = stream.Position();
    int64_t position = 0;
    int64_t last = 0;
    while (position < stream.Size()) {
        last = position;
        // Exactly 80 bytes left is a tile map without its count byte, so it counts as past the
        // end, and TryScreenRecord then reports the missing count.
        if (position + ScreenTileCount >= stream.Size()) {
            position = stream.Size() + 1;  // no room for the count
            break;
        }
        stream.Seek(position + ScreenTileCount);
        uint8_t count = 0;
        stream.ReadBuffer(&count, 1);
        position += ScreenTileCount + 1 + static_cast<int64_t>(count) * EnemyEntrySize;
    }
    std::optional<TScenarioFault> fault;
    if (position > stream.Size()) {
        // The last record is read again with a screen-0 reader, so the fault carries its counted
        // screen number; the record itself is discarded.
        stream.Seek(last);
        TScreenReader reader(stream);
        TScreenRecord record;
        fault = TryScreenRecord(reader, record);
    }
    stream.Seek(saved);
    return fault;
}

std::optional<TScenarioFault> TryScreenRecord(TScreenReader& reader, TScreenRecord& record)
{
    // Count starts at 0 and rises after each valid entry, so after a fault it counts exactly the
    // entries kept.
    record.Count = 0;
    if (auto fault = reader.TryTiles(record.Tiles.data())) {
        return fault;
    }
    uint8_t count = 0;
    if (auto fault = reader.TryCount(count)) {
        return fault;
    }
    for (int i = 1; i <= count; ++i) {
        if (auto fault = reader.TryEnemy(i, record.Enemies[static_cast<std::size_t>(i - 1)])) {
            return fault;
        }
        record.Count = static_cast<uint8_t>(i);
    }
    return std::nullopt;
}

void ReadScreenRecord(TScreenReader& reader, TScreenRecord& record) { Raise(TryScreenRecord(reader, record)); }

namespace {

// Damaged files are read to the end, often with a fault in every record: a
// fault is kept, not raised, and the records are counted as they are read
// rather than again from the start for each fault.
TScenarioContents ReadScenario(TFileStream& stream)
{
    TScenarioContents contents;
    // Every record is longer than a tile map, so this is room enough.
    contents.Screens.reserve(static_cast<std::size_t>(stream.Size() / (ScreenTileCount + 1)));
    // Each pass either reads a record or ends the loop. Count and type faults move the stream to
    // the record's end, and cut-short faults leave it at the file's end, so a fault never stalls
    // the loop.
    while (stream.Position() < stream.Size()) {
        if (!TileMapFits(stream)) {
            contents.Faults.push_back(TileMapCutShort(stream));
            break;
        }
        TScreenRecord& record = contents.Screens.emplace_back();
        // The screen number is the record's place in Screens, counted from 1, so a fault never
        // walks the file from the start.
        TScreenReader reader(stream, static_cast<int>(contents.Screens.size()));
        if (auto fault = TryScreenRecord(reader, record)) {
            contents.Faults.push_back(std::move(*fault));
        }
    }
    return contents;
}

}  // namespace

TScenarioContents ReadScenarioFile(const std::string& fileName)
{
    TFileStream stream(fileName);
    return ReadScenario(stream);
}

TScenarioContents ReadScenarioBytes(const std::string& fileName, std::span<const uint8_t> bytes)
{
    TFileStream stream(fileName, bytes);
    return ReadScenario(stream);
}

std::vector<uint8_t> EncodeScreenRecord(const TScreenRecord& record)
{
    std::vector<uint8_t> bytes;
    AppendScreenRecord(record, bytes);
    return bytes;
}

void AppendScreenRecord(const TScreenRecord& record, std::vector<uint8_t>& bytes)
{
    bytes.insert(bytes.end(), record.Tiles.begin(), record.Tiles.end());
    // The count is clamped to MaxEnemys, so the encoded record reads back without a count fault.
    // Each entry is written low byte first for EX and EY, then the type.
    const int count = std::min<int>(record.Count, MaxEnemys);
    bytes.push_back(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i) {
        const TScenarioEnemy& e = record.Enemies[static_cast<std::size_t>(i)];
        bytes.insert(bytes.end(), {static_cast<uint8_t>(e.EX & 0xFF), static_cast<uint8_t>(e.EX >> 8),
                                   static_cast<uint8_t>(e.EY & 0xFF), static_cast<uint8_t>(e.EY >> 8), e.EType});
    }
}

}  // namespace ulvaren
