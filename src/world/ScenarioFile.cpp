// SPDX-License-Identifier: MIT
// Reading scenario files: one screen record at a time for the game, a whole
// file with every fault for the tools.
#include "world/ScenarioFile.h"

#include <algorithm>
#include <utility>

namespace ulvaren {

EScenarioError::EScenarioError(TScenarioFault fault) : Exception(fault.Message), FFault(std::move(fault)) {}

TScreenReader::TScreenReader(TFileStream& stream) : FStream(stream), FStart(stream.Position()) {}

namespace {

TScenarioFault MakeFault(TFileStream& stream, int64_t recordStart, TScreenField field, int enemy,
                         const std::string& fault)
{
    TScenarioFault f;
    f.File = stream.FileName();
    f.Screen = ScreenNumberAt(stream, recordStart);
    f.Field = field;
    f.Enemy = enemy;
    f.Message = f.File + ": screen " + std::to_string(f.Screen) + ": " + fault;
    return f;
}

std::string CutShortText(const std::string& where, int64_t got, int64_t need)
{
    return "record cut short " + where + " (" + std::to_string(got) + " of " + std::to_string(need) + " bytes)";
}

}  // namespace

void TScreenReader::Fail(TScreenField field, int enemy, const std::string& fault)
{
    throw EScenarioError(MakeFault(FStream, FStart, field, enemy, fault));
}

void TScreenReader::FailCutShort(TScreenField field, int enemy, const std::string& where, int64_t got, int64_t need)
{
    Fail(field, enemy, CutShortText(where, got, need));
}

void TScreenReader::SkipEntries(int count)
{
    FStream.Seek(FStream.Position() + static_cast<int64_t>(count) * EnemyEntrySize);
}

void TScreenReader::ReadTiles(uint8_t* tiles)
{
    const int64_t before = FStream.Position();
    try {
        FStream.ReadBuffer(tiles, ScreenTileCount);
    } catch (const EReadError&) {
        FailCutShort(TScreenField::Tiles, 0, "in the tile map", FStream.Position() - before, ScreenTileCount);
    }
}

uint8_t TScreenReader::ReadCount()
{
    uint8_t count = 0;
    try {
        FStream.ReadBuffer(&count, 1);
    } catch (const EReadError&) {
        Fail(TScreenField::EnemyCount, 0, "record cut short before the enemy count");
    }
    if (count > MaxEnemys) {
        SkipEntries(count);
        Fail(TScreenField::EnemyCount, 0,
             "enemy count " + std::to_string(count) + " is above " + std::to_string(MaxEnemys));
    }
    FCount = count;
    return count;
}

void TScreenReader::ReadWord(uint16_t& value, TScreenField field, int enemy)
{
    uint8_t bytes[2] = {0, 0};
    const int64_t entryStart = FStream.Position() - (field == TScreenField::EnemyY ? 2 : 0);
    try {
        FStream.ReadBuffer(bytes, 2);
    } catch (const EReadError&) {
        FailCutShort(field, enemy, "in enemy " + std::to_string(enemy), FStream.Position() - entryStart,
                     EnemyEntrySize);
    }
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

TScenarioEnemy TScreenReader::ReadEnemy(int index)
{
    TScenarioEnemy e;
    ReadWord(e.EX, TScreenField::EnemyX, index);
    ReadWord(e.EY, TScreenField::EnemyY, index);
    try {
        FStream.ReadBuffer(&e.EType, 1);
    } catch (const EReadError&) {
        FailCutShort(TScreenField::EnemyType, index, "in enemy " + std::to_string(index), 4, EnemyEntrySize);
    }
    if (e.EType < 1 || e.EType > MaxEnemyType) {
        SkipEntries(FCount - index);
        Fail(TScreenField::EnemyType, index,
             "enemy " + std::to_string(index) + " has type " + std::to_string(e.EType) + ", not 1 to " +
                 std::to_string(MaxEnemyType));
    }
    return e;
}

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
    const int64_t left = std::max<int64_t>(stream.Size() - stream.Position(), 0);
    return MakeFault(stream, stream.Position(), TScreenField::Tiles, 0,
                     CutShortText("in the tile map", left, ScreenTileCount));
}

std::optional<TScenarioFault> FaultAtTheEnd(TFileStream& stream)
{
    const int64_t saved = stream.Position();
    int64_t position = 0;
    int64_t last = 0;
    while (position < stream.Size()) {
        last = position;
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
        stream.Seek(last);
        TScreenReader reader(stream);
        TScreenRecord record;
        try {
            ReadScreenRecord(reader, record);
        } catch (const EScenarioError& error) {
            fault = error.Fault();
        }
    }
    stream.Seek(saved);
    return fault;
}

void ReadScreenRecord(TScreenReader& reader, TScreenRecord& record)
{
    record.Count = 0;
    reader.ReadTiles(record.Tiles.data());
    const uint8_t count = reader.ReadCount();
    for (int i = 1; i <= count; ++i) {
        record.Enemies[static_cast<std::size_t>(i - 1)] = reader.ReadEnemy(i);
        record.Count = static_cast<uint8_t>(i);
    }
}

namespace {

TScenarioContents ReadScenario(TFileStream& stream)
{
    TScenarioContents contents;
    while (stream.Position() < stream.Size()) {
        if (!TileMapFits(stream)) {
            contents.Faults.push_back(TileMapCutShort(stream));
            break;
        }
        TScreenRecord record;
        TScreenReader reader(stream);
        try {
            ReadScreenRecord(reader, record);
        } catch (const EScenarioError& error) {
            contents.Faults.push_back(error.Fault());
        }
        contents.Screens.push_back(record);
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
    std::vector<uint8_t> bytes(record.Tiles.begin(), record.Tiles.end());
    const int count = std::min<int>(record.Count, MaxEnemys);
    bytes.push_back(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i) {
        const TScenarioEnemy& e = record.Enemies[static_cast<std::size_t>(i)];
        bytes.insert(bytes.end(), {static_cast<uint8_t>(e.EX & 0xFF), static_cast<uint8_t>(e.EX >> 8),
                                   static_cast<uint8_t>(e.EY & 0xFF), static_cast<uint8_t>(e.EY >> 8), e.EType});
    }
    return bytes;
}

}  // namespace ulvaren
