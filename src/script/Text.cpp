// SPDX-License-Identifier: MIT
// UTF-8 sequences and printable echoes.
#include "Text.h"

#include <algorithm>
#include <cstdint>

namespace ulvaren::replay {

namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";

// Writes a byte as \xNN with capital hex digits, high half first: 0x1B gives \x1B.
void AppendHexByte(std::string& out, unsigned char byte)
{
    out += "\\x";
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0xF];
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    uint32_t low = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        return 1;
    }
    // The lead byte gives the length and the least code point that length may hold. So C0 80, a
    // two-byte zero, falls below 0x80 and is refused as overlong.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, low = 0x80, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, low = 0x800, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, low = 0x10000, code = lead & 0x07u;
    } else {
        // A lone continuation byte (80 to BF), or a lead above F7, starts no sequence.
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // ED A0 80 decodes to D800, a surrogate, and F4 90 80 80 decodes to 110000, past the last code
    // point; both give 0.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < low || code > 0x10FFFF || surrogate ? 0 : length;
}

std::string Printable(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const std::size_t length = Utf8SequenceLength(text);
        // C1 controls are two bytes, C2 80 to C2 9F.
        const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        if (length == 0 || lead < 0x20 || lead == 0x7F || c1) {
            // A byte that starts no valid sequence is escaped alone, and the byte after it is
            // looked at afresh.
            const std::size_t bad = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < bad; ++i) {
                AppendHexByte(out, static_cast<unsigned char>(text[i]));
            }
            text.remove_prefix(bad);
            continue;
        }
        out += text.substr(0, length);
        text.remove_prefix(length);
    }
    return out;
}

std::string Excerpt(std::string_view text)
{
    std::size_t end = 0;
    // Counts characters, not bytes, with an invalid byte counting as one. The escapes can make the
    // result longer than ExcerptLength characters.
    for (std::size_t shown = 0; shown < ExcerptLength && end < text.size(); ++shown) {
        end += std::max<std::size_t>(Utf8SequenceLength(text.substr(end)), 1);
    }
    std::string out = Printable(text.substr(0, end));
    if (end < text.size()) {
        out += "...";
    }
    return out;
}

}  // namespace ulvaren::replay
