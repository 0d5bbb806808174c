// SPDX-License-Identifier: MIT
// The shared frame of the data tools: argument helpers, file access and the
// mapping of errors to messages and exit codes.
#include "ToolMain.h"

#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ulvaren::tools {

// A UsageError or an OverwriteError is also a std::runtime_error, so both must be caught before
// the last handler. A ToolError has no handler of its own: it reaches the std::exception case and
// prints "error:" with ExitFault.
int RunTool(const std::string& program, const std::string& usage, std::ostream& err,
            const std::function<int()>& body)
{
    try {
        return body();
    } catch (const UsageError& e) {
        err << program << ": " << e.what() << "\n" << usage;
        return ExitUsage;
    } catch (const OverwriteError& e) {
        err << program << ": " << e.what() << "\n";
        return ExitUsage;
    } catch (const std::exception& e) {
        err << program << ": error: " << e.what() << "\n";
        return ExitFault;
    }
}

int RunCommands(const std::string& program, const std::string& usage, const std::vector<std::string>& args,
                std::ostream& out, std::ostream& err, const std::vector<ToolCommand>& commands)
{
    // Help is checked before the command word, so "PROGRAM bogus --help" still prints the usage
    // and gives ExitOk.
    return RunTool(program, usage, err, [&]() {
        if (WantsHelp(args)) {
            out << usage;
            return ExitOk;
        }
        if (args.empty()) {
            throw UsageError("no command given");
        }
        const std::string& name = args[0];
        const auto command =
            std::find_if(commands.begin(), commands.end(), [&](const ToolCommand& c) { return c.Name == name; });
        std::vector<std::string> rest(args.begin() + 1, args.end());
        // Options are checked before the name, so "bogus --x" reports the unknown option, not the
        // unknown command. A command that takes options gets them raw and must reject leftovers
        // itself.
        if (command == commands.end() || !command->TakesOptions) {
            RejectUnknownOptions(rest);
        }
        if (command == commands.end()) {
            throw UsageError("unknown command \"" + name + "\"");
        }
        return command->Run(std::move(rest));
    });
}

bool WantsHelp(const std::vector<std::string>& args)
{
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

void ExpectArgs(const std::vector<std::string>& args, std::size_t min, std::size_t max)
{
    if (args.size() < min) {
        throw UsageError("too few arguments");
    }
    if (args.size() > max) {
        // args[max] is the first argument past the limit. With max 1 and arguments "a b c", the
        // message names "b".
        throw UsageError("too many arguments: " + args[max]);
    }
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name)
{
    // Only the first match is removed. A repeated flag leaves its second copy in args, for
    // RejectUnknownOptions to refuse.
    const auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) {
        return false;
    }
    args.erase(it);
    return true;
}

std::string TakeOption(std::vector<std::string>& args, const std::string& name)
{
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it == name) {
            // The value is the next argument whatever it is, even one starting with "--". Only the
            // name as the last argument is refused.
            if (std::next(it) == args.end()) {
                throw UsageError(name + " needs a value");
            }
            std::string value = *std::next(it);
            // The value is copied before the erase, which invalidates it.
            args.erase(it, std::next(it, 2));
            return value;
        }
        // "--out=" gives an empty value, which the caller sees the same as an absent option.
        if (it->rfind(name + "=", 0) == 0) {
            std::string value = it->substr(name.size() + 1);
            args.erase(it);
            return value;
        }
    }
    return {};
}

void RejectUnknownOptions(const std::vector<std::string>& args)
{
    for (const std::string& a : args) {
        // A lone "--" and single-dash words such as "-x" pass through as positionals.
        if (a.size() > 2 && a.rfind("--", 0) == 0) {
            throw UsageError("unknown option " + a);
        }
    }
}

long ParseNumberArg(const std::string& text, long lo, long hi, const std::string& what)
{
    long value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes an optional '-' but no '+' or blanks. "12x" stops at 'x' so ptr != end, and
    // a value too big for long sets ec; both give the usage error.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) {
        throw UsageError(what + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", not \"" + text + "\"");
    }
    return value;
}

namespace {

// The file opened to read; the ToolError names the file when it cannot be.
std::ifstream OpenToRead(const std::string& fileName)
{
    std::error_code ec;
    // The error code keeps the filesystem calls from throwing. exists tells a folder or other
    // non-file ("not a file") apart from a missing path.
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        throw ToolError(fileName + (std::filesystem::exists(fileName, ec) ? ": not a file" : ": no such file"));
    }
    // Binary mode hands back the bytes unchanged, with no line-end translation.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw ToolError(fileName + ": cannot be read");
    }
    return in;
}

}  // namespace

std::string ReadFileBytes(const std::string& fileName)
{
    std::ifstream in = OpenToRead(fileName);
    std::ostringstream bytes;
    // Reading to the end is not a failure; only badbit counts. An empty file gives an empty
    // string.
    bytes << in.rdbuf();
    if (in.bad()) {
        throw ToolError(fileName + ": read failed");
    }
    return bytes.str();
}

std::string ReadFileStart(const std::string& fileName, std::size_t count)
{
    std::ifstream in = OpenToRead(fileName);
    std::string bytes(count, '\0');
    // A file shorter than count sets eof and fail but not bad. gcount then trims the string: count
    // 16 on a 10-byte file gives 10 bytes.
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    if (in.bad()) {
        throw ToolError(fileName + ": read failed");
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void WriteFileBytes(const std::string& fileName, const std::string& bytes)
{
    try {
        // Only std::runtime_error and what derives from it is rewrapped as ToolError, keeping its
        // message; other exceptions pass through as they are.
        ReplaceFile(fileName, bytes);
    } catch (const std::runtime_error& e) {
        throw ToolError(e.what());
    }
}

void RefuseOverwrite(const std::string& input, const std::string& output)
{
    if (SameFile(input, output)) {
        throw OverwriteError("the output \"" + output + "\" would write over the input \"" + input + "\"");
    }
}

}  // namespace ulvaren::tools
