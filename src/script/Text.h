// SPDX-License-Identifier: MIT
// Text checks shared by the script reader and the trace writer: UTF-8
// sequences, and words made safe to echo on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ulvaren::replay {

// The length of the valid UTF-8 sequence at the start of text (not empty),
// or 0 when it does not start with one. Overlong forms, surrogates and code
// points above U+10FFFF are not valid.
std::size_t Utf8SequenceLength(std::string_view text);

// text with control characters (C0, DEL, C1) and bytes that are not UTF-8
// written as \xNN, so that echoing a damaged script cannot drive the terminal.
std::string Printable(std::string_view text);

// How much of what a message quotes it shows: enough to find the place,
// never a whole damaged line.
constexpr std::size_t ExcerptLength = 60;

// Printable(text) of at most ExcerptLength characters, with "..." after it
// where text goes on.
std::string Excerpt(std::string_view text);

}  // namespace ulvaren::replay
