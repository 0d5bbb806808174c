// SPDX-License-Identifier: MIT
// Reading one sprite file: a 4-byte header of width and height less one, then
// one palette index a pixel, row by row.
#include "graphics/SpriteFile.h"

namespace ulvaren {

namespace {

uint16_t ReadWord(TFileStream& stream)
{
    uint8_t bytes[2] = {0, 0};
    stream.ReadBuffer(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool ReadSprite(const std::string& AFile, TSprite& S)
{
    S.Pixels = std::vector<uint8_t>();
    S.W = 0;
    S.H = 0;
    if (!FileExists(AFile)) {
        return false;
    }
    TFileStream stream(AFile);
    const uint16_t RW = ReadWord(stream);
    const uint16_t RH = ReadWord(stream);
    S.W = RangeCheck<uint16_t>(static_cast<int64_t>(RW) + 1);
    S.H = RangeCheck<uint16_t>(static_cast<int64_t>(RH) + 1);
    // The pixel count is a signed 32-bit size: a picture of 2^31 pixels or
    // more is out of range rather than a huge allocation.
    const auto count = RangeCheck<int32_t>(static_cast<int64_t>(S.W) * S.H);
    // Four bytes of a damaged or foreign file can promise two gigabytes of
    // pixels: nothing is allocated for pixels the file does not hold.
    if (stream.Size() - stream.Position() < count) {
        throw EReadError();
    }
    S.Pixels.assign(static_cast<std::size_t>(count), 0);
    stream.ReadBuffer(S.Pixels.data(), count);
    return true;
}

}  // namespace

bool LoadSpriteFile(const std::string& AFile, TSprite& S)
{
    // A player facing a damaged file needs to know which one it is.
    try {
        return ReadSprite(AFile, S);
    } catch (const EReadError&) {
        throw EReadError(AFile);
    } catch (const ERangeError&) {
        throw ERangeError(AFile);
    }
}

bool TForm1::LoadSprite(const std::string& AFile, TSprite& S)
{
    return LoadSpriteFile(AFile, S);
}

}  // namespace ulvaren
