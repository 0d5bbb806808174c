// SPDX-License-Identifier: MIT
// The replay script: one input event or picture request a line, read whole
// before anything is played, so a malformed script plays nothing. Recordings
// are written in the same language, with the same key words.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ulvaren::replay {

enum class TCommandKind : uint8_t { Tick, Paint, Down, Up, Close, Dump, Shot };

struct TCommand {
    TCommandKind Kind = TCommandKind::Tick;
    int Line = 0;           // 1-based line of the script
    int64_t Count = 1;      // tick and paint: how many
    uint16_t Key = 0;       // down and up: virtual-key code
    bool Alt = false;       // down: Alt held
    std::string File;       // dump and shot: where to, as written
};

// A line that is not a command. The message names the line.
class EScriptError : public std::runtime_error {
public:
    EScriptError(int line, const std::string& fault)
        : std::runtime_error("line " + std::to_string(line) + ": " + fault), FLine(line)
    {
    }
    [[nodiscard]] int Line() const { return FLine; }

private:
    int FLine;
};

// The most events one tick or paint command may ask for.
constexpr int64_t MaxCount = 1'000'000'000;

// The virtual-key code a script word names: a decimal code of two or more
// digits (0 to 65535), one of the key names (Enter, Escape, Space, Left, Up,
// Right, Down, Alt, Shift, Ctrl, any case), or a single letter or digit, which
// names that key ("Z" and "z" are 90, "7" is 55).
std::optional<uint16_t> ParseKey(std::string_view word);

// The word a script names key by, which ParseKey reads back as key: its name,
// its letter or digit, or its code in two or more digits.
std::string KeyWord(uint16_t key);

// Reads a script one command at a time, holding one line of it.
class TScriptReader {
public:
    explicit TScriptReader(std::istream& in);

    // The next command of the script, into command; false at its end.
    // Raises EScriptError at a line that is not a command, but for a cut-off
    // last line, which ends the script as ParseScript tells.
    bool Next(TCommand& command);

    // Once the script has ended before a cut-off last line, the warning
    // naming it; empty otherwise.
    [[nodiscard]] const std::string& CutOff() const { return FCutOff; }

    // The lines read so far.
    [[nodiscard]] int Line() const { return FLine; }

private:
    std::istream& FIn;
    std::string FText;
    std::string FCutOff;
    int FLine = 0;
    bool FEnded = false;
};

// Reads every line of in; raises EScriptError at the first line that is not a
// command. A last line without its end of line that is not a command is
// where a recording was cut off (a full disk, a killed writer): the script
// ends before it, and cutOff, when given, is set to a warning naming it.
std::vector<TCommand> ParseScript(std::istream& in, std::string* cutOff = nullptr);
// The same for a script held whole in memory, read without a stream.
std::vector<TCommand> ParseScript(std::string_view text, std::string* cutOff = nullptr);

}  // namespace ulvaren::replay
