// SPDX-License-Identifier: MIT
// The pieces of a trace line: strings that stay valid JSON whatever bytes
// they hold, numbers that read back exactly, and the frame digest.
#include "MiniJson.h"
#include "Trace.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace ulvaren::replay {
namespace {

// Each case pairs raw bytes with the exact quoted text expected. Every result must also parse back
// as JSON, so a wrong but valid escape is caught by the first check and one that breaks the syntax
// by the second.
TEST(TraceFormat, StringsAreEscapedAndMadeValidUtf8)
{
    struct Case {
        std::string Text;
        std::string Json;
    };
    const Case cases[] = {
        {"File LEVEL1.SF! not found", "\"File LEVEL1.SF! not found\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\u000dd\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x7f", "\"\\u007f\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
        {"bad \xe9 byte", "\"bad \\ufffd byte\""},
        {"cut \xc3", "\"cut \\ufffd\""},
        {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""},
        {"surrogate \xed\xa0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
        {"beyond \xf4\x90\x80\x80", "\"beyond \\ufffd\\ufffd\\ufffd\\ufffd\""},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendJsonString(out, c.Text);
        EXPECT_EQ(out, c.Json);
        EXPECT_NO_THROW(test::ParseJson(out)) << out;
    }
}

TEST(TraceFormat, NumbersInShortestRoundTripForm)
{
    struct Case {
        double Value;
        const char* Text;
    };
    // Expected text is the shortest that reads back to the same double: 0.1 + 0.2 misses the
    // double nearest 0.3 and needs seventeen digits, while 0.03 * 7 lands on the double nearest
    // 0.21 and prints short.
    const Case cases[] = {
        {0.0, "0"},
        {-3.0, "-3"},
        {0.03, "0.03"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.03 * 7, "0.21"},
        {0.03 + 0.03 + 0.03, "0.09"},
        {-12.345, "-12.345"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendJsonNumber(out, c.Value);
        EXPECT_EQ(out, c.Text);
        // NaN and the infinities have no JSON number form, so they come out as null and are not
        // parsed back; NaN would never compare equal anyway.
        if (out != "null") {
            EXPECT_EQ(test::ParseJson(out).Number, c.Value) << out;
        }
    }
    std::string out;
    // The integer overload, given the lowest 32-bit value, whose magnitude has no positive 32-bit
    // counterpart.
    AppendJsonNumber(out, int64_t{-2147483648LL});
    EXPECT_EQ(out, "-2147483648");
}

// The trace formats numbers by hand so that builds without std::to_chars for
// doubles write the same text; where it exists, it is the reference.
TEST(TraceFormat, NumbersMatchTheStandardShortestForm)
{
    const auto reference = [](double value) {
        // Forty characters hold any shortest-form double; the longest, such as
        // -2.2250738585072014e-308, run to about two dozen.
        std::array<char, 40> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        return std::string(buffer.data(), result.ptr);
    };
    const auto formatted = [](double value) {
        std::string out;
        AppendJsonNumber(out, value);
        return out;
    };
    const double edges[] = {
        -0.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 9007199254740993.0, 123456789012345680000.0,
        1e21, 1e22, 1e23, 12345678901234567e4, 0.001, 1e-7, 1.5e-5, 100.0, 1e15, 1e16, 1e17, 123456.0, 0.1,
        -1.0 / 3.0, 2.5, 1.2e-3, 4.35, 30.0 * 1.1,
    };
    for (const double value : edges) {
        EXPECT_EQ(formatted(value), reference(value));
    }
    // Doubles of every size and digit count, from their bits.
    std::mt19937_64 bits(20261213);
    for (int i = 0; i < 20000; ++i) {
        uint64_t pattern = bits();
        double value = 0;
        // memcpy reinterprets the random bits as a double without breaking aliasing rules, so
        // subnormals and every exponent are reached.
        std::memcpy(&value, &pattern, sizeof value);
        // Non-finite patterns are skipped, since to_chars spells them as nan or inf while the
        // trace writes null.
        if (std::isfinite(value)) {
            // ASSERT stops at the first mismatch and logs the bit pattern that reproduces it.
            ASSERT_EQ(formatted(value), reference(value)) << "bits " << pattern;
        }
    }
    // Numbers of the size the game's counters and speeds have.
    std::uniform_real_distribution<double> small(-1000.0, 1000.0);
    for (int i = 0; i < 20000; ++i) {
        const double value = small(bits);
        ASSERT_EQ(formatted(value), reference(value));
    }
}

TEST(TraceFormat, Fnv1aKnownDigests)
{
    const auto digest = [](std::string_view text) {
        return Fnv1a64({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    };
    // Empty input mixes in no byte, so its digest is the FNV-1a 64-bit offset basis itself.
    EXPECT_EQ(digest(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(digest("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(digest("foobar"), 0x85944171f73967e8ULL);
}

}  // namespace
}  // namespace ulvaren::replay
