// SPDX-License-Identifier: MIT
// CRC-32 with the polynomial of zlib and PNG, as PNG's chunks and the saved
// games' header hold it. In a header of its own so that the game, which links
// no image library, shares it with the PNG writer.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ulvaren {

namespace crc32_detail {

constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

inline constexpr std::array<uint32_t, 256> Table = MakeTable();

}  // namespace crc32_detail

inline uint32_t Crc32(std::span<const uint8_t> bytes)
{
    uint32_t c = 0xFFFFFFFFU;
    for (const uint8_t b : bytes) {
        c = crc32_detail::Table[(c ^ b) & 0xFFU] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFU;
}

}  // namespace ulvaren
