// SPDX-License-Identifier: MIT
// PNG by hand: signature, header, one zlib stream of stored blocks, end.
#include "PngStore.h"

#include "Crc32.h"
#include "ImageFile.h"

#include <array>
#include <span>
#include <string_view>

namespace ulvaren {

namespace {

// The LEN field of a stored deflate block has 16 bits, so a block carries at most 65535 bytes.
constexpr std::size_t MaxStoredBlock = 65535;

void PutBig32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The length counts only the data, and the CRC covers type and data but not the length, so start
// is taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data)
{
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(std::span<const uint8_t>(out).subspan(start)));
}

// Each row behind its filter byte (0, none), as the image data wants them.
std::vector<uint8_t> FilteredRows(const TRgbImage& image)
{
    const bool alpha = !image.Alpha.empty();
    const std::size_t channels = alpha ? 4 : 3;
    const std::size_t width = static_cast<std::size_t>(image.Width);
    std::vector<uint8_t> rows;
    rows.reserve((1 + width * channels) * static_cast<std::size_t>(image.Height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.Height); ++y) {
        // Filter type 0 comes before each row, so a 2-pixel RGB row takes 7 bytes.
        rows.push_back(0);
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t i = y * width + x;
            rows.insert(rows.end(), &image.Pixels[3 * i], &image.Pixels[3 * i] + 3);
            if (alpha) {
                rows.push_back(image.Alpha[i]);
            }
        }
    }
    return rows;
}

std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw)
{
    // 0x78 0x01 is a zlib header for deflate with a 32K window; 0x7801 is 30721, divisible by 31
    // as zlib requires.
    std::vector<uint8_t> z{0x78, 0x01};
    std::size_t at = 0;
    // A do loop, so even empty data gives one final block. For example, 70,000 bytes become a
    // block of 65535 and a final one of 4465.
    do {
        const std::size_t size = std::min(MaxStoredBlock, raw.size() - at);
        const bool last = at + size == raw.size();
        // Byte 1 sets BFINAL with block type 0 (stored). LEN follows little-endian, then its ones'
        // complement NLEN.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(size & 0xFF));
        z.push_back(static_cast<uint8_t>(size >> 8));
        z.push_back(static_cast<uint8_t>(~size & 0xFF));
        z.push_back(static_cast<uint8_t>((~size >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    // Adler-32 of the uncompressed data, reduced each step so neither sum passes 65520. It is
    // stored big-endian with b in the high half.
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::vector<uint8_t> StoredPng(const TRgbImage& image)
{
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(image.Width));
    PutBig32(header, static_cast<uint32_t>(image.Height));
    // 8 bits a channel, RGB or RGBA, deflate, adaptive filters, no interlace.
    header.insert(header.end(), {8, static_cast<uint8_t>(image.Alpha.empty() ? 2 : 6), 0, 0, 0});
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", StoredZlib(FilteredRows(image)));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace ulvaren
