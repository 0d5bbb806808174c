// SPDX-License-Identifier: MIT
// The command line of ulvaren-replay.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ulvaren::replay {

struct TReplayOptions {
    std::string GameDir;             // empty: the current directory
    std::string StartDir;            // empty: the game folder
    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
    std::uint8_t Level = 1;          // the level a game starts at
    std::optional<std::string> Trace;  // "-": standard output
    std::optional<std::string> Compare;  // an earlier trace to compare the run with
    std::string Script;              // "-": standard input
    bool Help = false;
};

// A command line we cannot follow; the message says what is wrong with it.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest screen side --screen accepts: a full-screen picture of the
// screen's size is kept in memory.
constexpr int MaxScreenSide = 8192;

// args without the program name. Options may be given as "--name VALUE" or
// "--name=VALUE"; "--" ends the options.
TReplayOptions ParseOptions(std::span<const std::string_view> args);

std::string_view Usage();

}  // namespace ulvaren::replay
