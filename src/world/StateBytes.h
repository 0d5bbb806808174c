// SPDX-License-Identifier: MIT
// The bytes of a saved game: little-endian fixed-width fields whatever the
// host, and the two hashes the format uses.
#pragma once

#include "image/Crc32.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ulvaren {

// 64-bit FNV-1a, continued from seed.
constexpr uint64_t Fnv1aSeed = 0xCBF29CE484222325ULL;
uint64_t Fnv1a64(std::span<const uint8_t> bytes, uint64_t seed = Fnv1aSeed);

// Appends to a caller-owned buffer: once its capacity suffices, nothing is
// allocated.
class TStateWriter {
public:
    explicit TStateWriter(std::vector<uint8_t>& out) : FOut(out) {}
    void U8(uint8_t v) { FOut.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void U64(uint64_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // The exact bit pattern, so the value reads back to the last bit.
    void F64(double v);
    // A 16-bit length and the bytes; a name is never near that long.
    void Text(std::string_view text);
    [[nodiscard]] std::size_t Size() const { return FOut.size(); }
    // Overwrites four bytes written before, at offset.
    void PatchU32(std::size_t offset, uint32_t v);

private:
    std::vector<uint8_t>& FOut;
};

// What is wrong with bytes that do not read as a saved game.
class EStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the fields back; running past the end raises EStateError.
class TStateReader {
public:
    explicit TStateReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}
    uint8_t U8();
    bool Bool();
    uint16_t U16();
    uint32_t U32();
    uint64_t U64();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    double F64();
    std::string Text();
    [[nodiscard]] std::size_t Left() const { return FBytes.size() - FPos; }

private:
    std::span<const uint8_t> Take(std::size_t count);

    std::span<const uint8_t> FBytes;
    std::size_t FPos = 0;
};

}  // namespace ulvaren
