// SPDX-License-Identifier: MIT
// Where a player of scripts takes its commands from, one at a time: a list
// made in memory, or a script file read as a stream. A file is read through
// once before anything is played, so that a malformed script still plays
// nothing, and then again as it is played; neither pass holds more of it
// than a line, so a script of any length plays in the same small memory.
#pragma once

#include "Script.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace ulvaren::replay {

class TCommandSource {
public:
    virtual ~TCommandSource() = default;
    // The next command, into command; false at the end.
    virtual bool Next(TCommand& command) = 0;
};

// Commands made in memory.
class TCommandList final : public TCommandSource {
public:
    explicit TCommandList(std::vector<TCommand> commands) : FCommands(std::move(commands)) {}
    bool Next(TCommand& command) override;

private:
    std::vector<TCommand> FCommands;
    std::size_t FNext = 0;
};

// A script file, or a stream copied to a temporary file as it is read.
class TScriptFile final : public TCommandSource {
    struct TMade {
        explicit TMade() = default;
    };

public:
    // Made by Open and Copy only.
    TScriptFile(TMade made, std::unique_ptr<std::streambuf> buffer);
    // Opens the named file (a pipe is copied, as Copy does); nullptr when it
    // cannot be opened for reading.
    static std::unique_ptr<TScriptFile> Open(const std::string& fileName);
    // Copies in to a temporary file, as a pipe cannot be read twice; nullptr
    // when no temporary file can be made or written.
    static std::unique_ptr<TScriptFile> Copy(std::istream& in);

    // Reads the whole script through: raises EScriptError at the first line
    // that is not a command, and returns the warning for a cut-off last line
    // (empty without one). Next plays the script only after it.
    std::string Check();

    // The commands Check found, and no more: a file that grew since (a
    // recording still being made) plays as it was checked, and one that
    // changed ends where it no longer reads as it did.
    bool Next(TCommand& command) override;

private:
    void Rewind();

    std::unique_ptr<std::streambuf> FBuffer;
    std::istream FIn;
    std::unique_ptr<TScriptReader> FReader;
    int64_t FChecked = -1;  // commands found by Check; -1 before it
    int64_t FPlayed = 0;
    bool FSourceFailed = false;  // the stream copied went bad before its end
};

}  // namespace ulvaren::replay
