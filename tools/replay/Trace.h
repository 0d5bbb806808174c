// SPDX-License-Identifier: MIT
// The replay trace: one JSON object a line, written into a buffer the caller
// keeps, so a long trace reuses the same memory line after line.
#pragma once

#include "GameProbe.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ulvaren::replay {

// 64-bit FNV-1a of bytes.
uint64_t Fnv1a64(std::span<const uint8_t> bytes);

// text as a JSON string, quotes included. Bytes that are not UTF-8 become
// U+FFFD, so the line stays valid whatever a file name held.
void AppendJsonString(std::string& out, std::string_view text);
// The shortest text that reads back as the same double; null when the value
// is not a number or infinite, which JSON cannot hold.
void AppendJsonNumber(std::string& out, double value);
void AppendJsonNumber(std::string& out, int64_t value);

// What happened in one event, the head of its line.
struct TEventHead {
    int64_t Number = 0;           // "i", 1-based
    std::string_view Event;       // "ev"
    int Line = 0;                 // script line, 0 for create
    bool Skipped = false;
    std::span<const std::string> Messages;
    std::span<const std::string> Errors;
    bool Ended = false;
};

// "key": value pairs, comma separated, without the enclosing braces.
void AppendEventHead(std::string& out, const TEventHead& head);
void AppendFormState(std::string& out, TForm1Probe& probe);

}  // namespace ulvaren::replay
