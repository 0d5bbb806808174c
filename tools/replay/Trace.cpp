// SPDX-License-Identifier: MIT
// Formatting the trace lines.
#include "Trace.h"

#include "Text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ulvaren::replay {

namespace {

constexpr std::string_view HexDigits = "0123456789abcdef";

void AppendEscapedUnit(std::string& out, uint32_t unit)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += HexDigits[(unit >> shift) & 0xF];
    }
}

void AppendKey(std::string& out, std::string_view key)
{
    // A comma goes before every key except the first in an object or array, judged by the last
    // character already written, so callers need not track position.
    if (!out.empty() && out.back() != '{' && out.back() != '[') {
        out += ',';
    }
    out += '"';
    out += key;
    out += "\":";
}

void AppendBool(std::string& out, bool value)
{
    out += value ? "true" : "false";
}

void AppendStrings(std::string& out, std::span<const std::string> texts)
{
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendJsonString(out, texts[i]);
    }
    out += ']';
}

// bool is tested first because it is also integral; floating values go through the double writer
// and everything else is written as int64_t, so a uint8_t of 200 becomes 200.
template <typename T>
void AppendField(std::string& out, std::string_view key, T value)
{
    AppendKey(out, key);
    if constexpr (std::is_same_v<T, bool>) {
        AppendBool(out, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendJsonNumber(out, static_cast<double>(value));
    } else {
        AppendJsonNumber(out, static_cast<int64_t>(value));
    }
}

void AppendDirection(std::string& out, char16_t dir)
{
    out += '"';
    if (dir >= 0x20 && dir < 0x7F && dir != u'"' && dir != u'\\') {
        out += static_cast<char>(dir);
    } else if (dir != 0) {
        AppendEscapedUnit(out, dir);
    }
    out += '"';
}

void AppendEnemies(std::string& out, TForm1Probe& probe)
{
    AppendKey(out, "enemies");
    out += '[';
    bool first = true;
    // Slots run from 1 to MaxEnemys inclusive; empty ones are skipped and each written enemy
    // carries its slot, so gaps stay visible.
    for (int slot = 1; slot <= MaxEnemys; ++slot) {
        const PEnemy& enemy = probe.FObjEnemy()[slot];
        if (!enemy) {
            continue;
        }
        if (!first) {
            out += ',';
        }
        first = false;
        out += '{';
        AppendField(out, "slot", slot);
        AppendField(out, "EX", enemy->EX);
        AppendField(out, "EY", enemy->EY);
        AppendField(out, "EDirection", enemy->EDirection);
        AppendField(out, "EType", enemy->EType);
        AppendField(out, "EImageNum", enemy->EImageNum);
        AppendField(out, "EDead", enemy->EDead);
        AppendField(out, "ECnt", enemy->ECnt);
        out += '}';
    }
    out += ']';
}

void AppendField80(std::string& out, TForm1Probe& probe)
{
    AppendKey(out, "field");
    const PGameField& field = probe.FGameField();
    // A missing field is null; otherwise every cell from Lo to Hi inclusive is written as a
    // number.
    if (!field) {
        out += "null";
        return;
    }
    out += '[';
    for (int cell = TGameField::Lo; cell <= TGameField::Hi; ++cell) {
        if (cell > TGameField::Lo) {
            out += ',';
        }
        AppendJsonNumber(out, int64_t{(*field)[cell]});
    }
    out += ']';
}

void AppendDigest(std::string& out, TForm1Probe& probe)
{
    AppendKey(out, "fbuf");
    if (!probe.FBuf()) {
        out += "null";
        return;
    }
    // The pixel bytes are hashed and written as 16 lowercase hex digits, most significant first,
    // so two lines agree on the picture without holding it.
    const uint64_t digest = Fnv1a64(probe.FBuf()->Pixels());
    out += '"';
    for (int shift = 60; shift >= 0; shift -= 4) {
        out += HexDigits[(digest >> shift) & 0xF];
    }
    out += '"';
}

}  // namespace

uint64_t Fnv1a64(std::span<const uint8_t> bytes)
{
    // FNV-1a: each byte is xored in, then the hash multiplied, wrapping modulo 2^64.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text[0]);
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            out += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscapedUnit(out, c);
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, double value)
{
    // JSON has no infinities or NaN, so those are written as null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Not std::to_chars: some standard libraries the game is built with lack
    // it for doubles, and every build must write the same trace. This gives
    // the same text: the fewest significant digits that read back as value,
    // in fixed or exponent form, whichever is shorter (fixed on a tie).
    std::array<char, 40> scientific{};
    // Precision grows until the text reads back exactly; 17 significant digits always do for a
    // double, so the loop ends by then. For 0.1, "%.0e" gives "1e-01", which reads back, so one
    // digit is kept.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(scientific.data(), scientific.size(), "%.*e", digits - 1, value);
        if (std::strtod(scientific.data(), nullptr) == value) {
            break;
        }
    }
    const std::string_view text(scientific.data());
    const std::size_t e = text.find('e');
    // From "1e-01" this gives exponent -1 and, after dropping sign and point, the digits "1".
    const int exponent = std::atoi(scientific.data() + e + 1);
    std::string_view mantissa = text.substr(0, e);
    const bool negative = mantissa.front() == '-';
    if (negative) {
        mantissa.remove_prefix(1);
    }
    std::array<char, 20> significant{};
    std::size_t count = 0;
    for (const char c : mantissa) {
        if (c != '.') {
            significant[count++] = c;
        }
    }
    const std::string_view digits(significant.data(), count);
    const auto shown = static_cast<int>(count);

    // Exponent form as printf writes it: "d.ddde+XX", at least two exponent digits.
    const std::string_view exponentText = text.substr(e);
    // For 0.1 the exponent form is 1+0+4 = 5 characters and the fixed form "0.1" is 3.
    const std::size_t scientificLength = count + (count > 1 ? 1 : 0) + exponentText.size();
    // Fixed form: digits before the point, those after it, and leading zeros.
    const std::size_t fixedLength = exponent >= shown - 1 ? static_cast<std::size_t>(exponent) + 1
                                    : exponent >= 0      ? count + 1
                                                         : count + 1 + static_cast<std::size_t>(-exponent);

    if (negative) {
        out += '-';
    }
    // Exponent form is taken only when strictly shorter: 0.005 is 5 characters either way and is
    // written "0.005"; 1e20 is 5 against 21 and stays "1e+20".
    if (scientificLength < fixedLength) {
        out += digits.front();
        if (count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponentText;
    } else if (exponent >= shown - 1) {
        // A whole number: of the texts that long the exact one is nearest.
        std::array<char, 32> whole{};
        // The sign was written above, so the absolute value is printed: 100, found as "1e+02",
        // comes out as "100".
        std::snprintf(whole.data(), whole.size(), "%.0f", std::fabs(value));
        out += whole.data();
    } else if (exponent >= 0) {
        // The point falls inside the digits: "1.5e+00" has exponent 0 and gives "1", ".", "5".
        out += digits.substr(0, static_cast<std::size_t>(exponent) + 1);
        out += '.';
        out += digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        out += "0.";
        // -exponent-1 zeros follow the point: exponent -3 adds two, giving "0.005".
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
}

void AppendJsonNumber(std::string& out, int64_t value)
{
    std::array<char, 24> buffer{};
    // 24 characters hold any int64_t in decimal, the longest being the 20 of the minimum with its
    // sign.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendEventHead(std::string& out, const TEventHead& head)
{
    // Keys go out in a fixed order, i first; it follows the line's '{' and so takes no comma.
    AppendField(out, "i", head.Number);
    AppendKey(out, "ev");
    AppendJsonString(out, head.Event);
    AppendField(out, "line", head.Line);
    AppendField(out, "skipped", head.Skipped);
    AppendKey(out, "msgs");
    AppendStrings(out, head.Messages);
    AppendKey(out, "errors");
    AppendStrings(out, head.Errors);
    AppendField(out, "ended", head.Ended);
}

void AppendFormState(std::string& out, TForm1Probe& p)
{
    AppendKey(out, "FState");
    // Any state other than gsTitle is written as "gsPlaying".
    out += p.FState() == TGameState::gsTitle ? "\"gsTitle\"" : "\"gsPlaying\"";
    AppendField(out, "FFadeStep", p.FFadeStep());
    AppendField(out, "FFullscreen", p.FFullscreen());
    AppendField(out, "FQuit", p.FQuit());
    AppendField(out, "FLoaded", p.FLoaded());
    AppendField(out, "FSceNum", p.FSceNum());
    AppendField(out, "FX", p.FX());
    AppendField(out, "FY", p.FY());
    AppendField(out, "FLastX", p.FLastX());
    AppendField(out, "FLastY", p.FLastY());
    AppendField(out, "FCurImg", p.FCurImg());
    AppendKey(out, "FDir");
    AppendDirection(out, p.FDir());
    AppendField(out, "FHeroJump", p.FHeroJump());
    AppendField(out, "FHeroDead", p.FHeroDead());
    AppendField(out, "FHeroShoot", p.FHeroShoot());
    AppendField(out, "FShootDelay", p.FShootDelay());
    AppendField(out, "FShootY", p.FShootY());
    AppendField(out, "FVelY", p.FVelY());
    AppendField(out, "FCnt", p.FCnt());
    AppendField(out, "FAKill", p.FAKill());
    AppendField(out, "FActiveEnemys", p.FActiveEnemys());
    AppendField(out, "FNEnemys", p.FNEnemys());
    AppendField(out, "FESprCount", p.FESprCount());
    AppendField(out, "FSprCount", p.FSprCount());
    AppendField(out, "timer", p.F.Timer1.Enabled());
    // Enemies, the field and the frame digest come last, after the scalar fields.
    AppendEnemies(out, p);
    AppendField80(out, p);
    AppendDigest(out, p);
}

}  // namespace ulvaren::replay
