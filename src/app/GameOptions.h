// SPDX-License-Identifier: MIT
// The game's own command line. Every option is a player's choice about the
// window, the controls or a recording; none changes a rule of the game, and
// with no arguments the game starts as it always has.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ulvaren {

struct TGameOptions {
    std::optional<int> Scale;         // the window's client area is 320 Scale x 200 Scale (2, or the settings')
    bool IntegerScale = false;        // full screen in whole multiples only
    bool Fullscreen = false;          // start in full screen
    std::optional<std::uint8_t> Level;  // the level a game starts at (1 when absent)
    std::optional<std::string> Record;  // script written while playing
    std::optional<std::string> Play;    // script played back in the window
    std::optional<std::string> GameDir; // the game's data folder instead of the executable's
};

// What the command line asks the program to do.
enum class TGameAction { Run, Help, Version, UsageError, WriteSettings };

struct TGameCommand {
    TGameAction Action = TGameAction::Run;
    TGameOptions Options;
    std::string Error;  // for UsageError: what is wrong, in one line
};

constexpr int MinScale = 1;
constexpr int MaxScale = 8;

// args without the program name. Values go as "--name VALUE" or
// "--name=VALUE". Never throws for a bad command line: that is UsageError.
TGameCommand ParseGameOptions(std::span<const std::string_view> args);

std::string_view GameUsage();
std::string_view GameVersion();

// The whole of the program's answer to a command line it does not run the
// game for: the text to print, where, and the exit status.
struct TGameReply {
    bool ToStderr = false;
    std::string Text;
    int ExitStatus = 0;
};
TGameReply ReplyTo(const TGameCommand& command);

}  // namespace ulvaren
