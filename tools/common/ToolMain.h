// SPDX-License-Identifier: MIT
// What every data tool shares: the error that names a file and its fault, the
// usage error, and the frame that turns them into messages and exit codes.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ulvaren::tools {

// A fault in the data: the message names the file (and line, screen or pixel).
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command line asks for something the tool does not offer.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int ExitOk = 0;
constexpr int ExitFault = 1;
constexpr int ExitUsage = 2;

// Runs body; a ToolError or any other error is printed to err as
// "PROGRAM: error: MESSAGE" and gives ExitFault, a UsageError gives ExitUsage
// with the usage text, an OverwriteError ExitUsage without it. body returns the exit status otherwise.
int RunTool(const std::string& program, const std::string& usage, std::ostream& err,
            const std::function<int()>& body);

// A command line that would write over the tool's own input: refused before
// anything is read or written, without the usage text.
class OverwriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One command of a tool run as "PROGRAM COMMAND ARGS...".
struct ToolCommand {
    std::string Name;
    bool TakesOptions = false;  // otherwise any "--" argument is a usage error
    // Gets the arguments after the command word; returns the exit status.
    std::function<int(std::vector<std::string>)> Run;
};

// RunTool for a tool of commands: "--help" anywhere prints the usage to out;
// no command word, or one not among commands, is a usage error.
int RunCommands(const std::string& program, const std::string& usage, const std::vector<std::string>& args,
                std::ostream& out, std::ostream& err, const std::vector<ToolCommand>& commands);

// "--help" or "-h" anywhere among the arguments.
bool WantsHelp(const std::vector<std::string>& args);

// Checks that args holds between min and max positional arguments.
void ExpectArgs(const std::vector<std::string>& args, std::size_t min, std::size_t max);

// Takes "--name" out of args; true when it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& name);
// Takes "--name VALUE" (or "--name=VALUE") out of args; empty when absent.
std::string TakeOption(std::vector<std::string>& args, const std::string& name);
// Any argument left that starts with "--" is unknown.
void RejectUnknownOptions(const std::vector<std::string>& args);

// A whole decimal number within lo..hi, or the usage error naming what.
long ParseNumberArg(const std::string& text, long lo, long hi, const std::string& what);

// The file's bytes; the ToolError names the file when it cannot be read.
std::string ReadFileBytes(const std::string& fileName);
// The first bytes of the file, fewer when it is shorter; the ToolError names
// the file when it cannot be read.
std::string ReadFileStart(const std::string& fileName, std::size_t count);
// Writes bytes to the file, replacing it whole or not at all (FileReplace.h);
// the ToolError names the file.
void WriteFileBytes(const std::string& fileName, const std::string& bytes);
// Raises the OverwriteError naming both when output leads to the file input
// names (through links too).
void RefuseOverwrite(const std::string& input, const std::string& output);

}  // namespace ulvaren::tools
