// SPDX-License-Identifier: MIT
// Reading one sprite file: a 4-byte header of width and height less one, then
// one palette index a pixel, row by row. The bytes are decoded apart from the
// file, which is only opened and read here.
#include "graphics/SpriteFile.h"

#include <algorithm>
#include <array>

namespace ulvaren {

namespace {

constexpr std::size_t HeaderSize = 4;

// Sets the size fields of S from the header, the first bytes of a file of
// size bytes, and returns the pixel count once the file is known to hold them
// all: four bytes of a damaged or foreign file can promise two gigabytes of
// pixels, and nothing is allocated for pixels the file does not hold.
int32_t DecodeHeader(std::span<const uint8_t> header, int64_t size, TSprite& S)
{
    if (header.size() < HeaderSize) {
        throw EReadError();
    }
    const auto word = [&header](std::size_t at) { return static_cast<uint16_t>(header[at] | (header[at + 1] << 8)); };
    S.W = RangeCheck<uint16_t>(static_cast<int64_t>(word(0)) + 1);
    S.H = RangeCheck<uint16_t>(static_cast<int64_t>(word(2)) + 1);
    // The pixel count is a signed 32-bit size: a picture of 2^31 pixels or
    // more is out of range rather than a huge allocation.
    const auto count = RangeCheck<int32_t>(static_cast<int64_t>(S.W) * S.H);
    if (size - static_cast<int64_t>(HeaderSize) < count) {
        throw EReadError();
    }
    return count;
}

bool ReadSprite(const std::string& AFile, TSprite& S)
{
    S = TSprite{};
    if (!FileExists(AFile)) {
        return false;
    }
    TFileStream stream(AFile);
    // Only what the header asks for is read, whatever the file's size.
    std::array<uint8_t, HeaderSize> header{};
    const auto headerSize = static_cast<std::size_t>(std::min<int64_t>(stream.Size(), HeaderSize));
    stream.ReadBuffer(header.data(), static_cast<int64_t>(headerSize));
    const int32_t count = DecodeHeader({header.data(), headerSize}, stream.Size(), S);
    // Read where they are kept: a level loads a few hundred sprites.
    S.Pixels.resize(static_cast<std::size_t>(count));
    // A file that shrinks while it is read leaves what was there, then zeros.
    stream.ReadBuffer(S.Pixels.data(), count);
    return true;
}

}  // namespace

void DecodeSprite(std::span<const uint8_t> bytes, TSprite& S)
{
    S = TSprite{};
    const int32_t count = DecodeHeader(bytes, static_cast<int64_t>(bytes.size()), S);
    const auto pixels = bytes.subspan(HeaderSize, static_cast<std::size_t>(count));
    S.Pixels.assign(pixels.begin(), pixels.end());
}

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
