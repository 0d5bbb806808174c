// SPDX-License-Identifier: MIT
// The byte order and hashes of the saved-game format.
#include "world/StateBytes.h"

#include <cstring>

namespace ulvaren {

// Each byte is XORed into the hash, which is then multiplied by the fixed constant. Passing an
// earlier result as seed continues the hash over data given in pieces.
uint64_t Fnv1a64(std::span<const uint8_t> bytes, uint64_t seed)
{
    uint64_t h = seed;
    for (const uint8_t b : bytes) {
        h = (h ^ b) * 0x100000001B3ULL;
    }
    return h;
}

// The low byte is written first, and U32 and U64 build on U16 and U32 in the same way, so every
// width is little-endian on any host.
void TStateWriter::U16(uint16_t v)
{
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void TStateWriter::U32(uint32_t v)
{
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
}

void TStateWriter::U64(uint64_t v)
{
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
}

// Through memcpy rather than std::bit_cast, which the C++ library of the
// page's compiler lacks.
void TStateWriter::F64(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
}

void TStateWriter::Text(std::string_view text)
{
    // Text longer than 65535 bytes is cut to that length so that its length fits the 16-bit
    // prefix.
    const std::string_view kept = text.substr(0, 0xFFFF);
    U16(static_cast<uint16_t>(kept.size()));
    for (const char c : kept) {
        U8(static_cast<uint8_t>(c));
    }
}

void TStateWriter::PatchU32(std::size_t offset, uint32_t v)
{
    // offset + 4 must not exceed Size(). The bytes are written low byte first, like U32.
    for (int i = 0; i < 4; ++i) {
        FOut[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

std::span<const uint8_t> TStateReader::Take(std::size_t count)
{
    // Nothing is consumed on failure, because FPos advances only after the check passes.
    if (count > Left()) {
        throw EStateError("cut short");
    }
    const std::span<const uint8_t> part = FBytes.subspan(FPos, count);
    FPos += count;
    return part;
}

uint8_t TStateReader::U8() { return Take(1)[0]; }

bool TStateReader::Bool()
{
    const uint8_t v = U8();
    // Only 0 and 1 are accepted, so a damaged byte is rejected instead of being read as true.
    if (v > 1) {
        throw EStateError("a flag holds " + std::to_string(v));
    }
    return v == 1;
}

uint16_t TStateReader::U16()
{
    const std::span<const uint8_t> b = Take(2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t TStateReader::U32()
{
    // The low half is read into its own variable first, because the operands of | are unsequenced;
    // this fixes the order of the two reads.
    const uint32_t lo = U16();
    return lo | (static_cast<uint32_t>(U16()) << 16);
}

uint64_t TStateReader::U64()
{
    const uint64_t lo = U32();
    return lo | (static_cast<uint64_t>(U32()) << 32);
}

double TStateReader::F64()
{
    const uint64_t bits = U64();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string TStateReader::Text()
{
    // The 16-bit length is read first and then that many bytes; a length past the end raises "cut
    // short".
    const std::span<const uint8_t> b = Take(U16());
    return {b.begin(), b.end()};
}

}  // namespace ulvaren
