// SPDX-License-Identifier: MIT
// From the command line to a played script.
#include "ReplayCommand.h"

#include "Options.h"
#include "Runner.h"
#include "Script.h"
#include "Text.h"
#include "TraceCompare.h"
#include "platform/Files.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace ulvaren::replay {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Program = "ulvaren-replay: ";

fs::path ExistingFolder(const std::string& given, std::string_view option)
{
    const fs::path folder = fs::absolute(given.empty() ? fs::current_path() : fs::path(given));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        throw EUsageError(std::string(option) + " \"" + Printable(given) + "\" is not a folder");
    }
    return folder;
}

// Read through once before the game starts, so that a malformed script
// plays nothing, and again line by line as it plays.
std::unique_ptr<TScriptFile> ReadScript(const std::string& name, std::istream& in, std::ostream& err)
{
    std::unique_ptr<TScriptFile> script = name == "-" ? TScriptFile::Copy(in) : TScriptFile::Open(name);
    if (!script) {
        throw EUsageError(name == "-" ? std::string("cannot keep the script from standard input in a temporary file")
                                      : "cannot read the script \"" + Printable(name) + "\"");
    }
    const std::string cutOff = script->Check();
    if (!cutOff.empty()) {
        err << Program << "warning: " << Printable(name) << ": " << cutOff << '\n';
    }
    return script;
}

// 0 when the run agrees with the old trace, 1 when it differs, 2 when the
// old trace is none.
int Compare(const TReplayOptions& options, std::istream& oldTrace, const std::ostringstream& newTrace,
            TConsole console)
{
    std::istringstream run(newTrace.str());
    TTraceComparison comparison;
    try {
        // Read whole before the trace is written: it may be the same file.
        comparison = CompareTraces(oldTrace, *options.Compare, run);
    } catch (const ETraceError& error) {
        console.Err << Program << Printable(error.what()) << '\n';
        return 2;
    }
    if (options.Trace) {
        if (*options.Trace == "-") {
            console.Out << newTrace.str();
        } else {
            std::ofstream file(*options.Trace, std::ios::binary | std::ios::trunc);
            if (!(file << newTrace.str()) || !file.flush()) {
                console.Err << Program << "the trace \"" << Printable(*options.Trace)
                            << "\" could not be written in full\n";
            }
        }
    }
    console.Out << DescribeComparison(comparison, *options.Compare);
    return comparison.Same() ? 0 : 1;
}

int Play(const TReplayOptions& options, TConsole console)
{
    TRunnerSettings settings;
    settings.GameDir = ExistingFolder(options.GameDir, "--game-dir");
    settings.StartDir = options.StartDir.empty() ? settings.GameDir : ExistingFolder(options.StartDir, "--start-dir");
    settings.ScreenWidth = options.ScreenWidth;
    settings.ScreenHeight = options.ScreenHeight;
    settings.StartLevel = options.Level;
    settings.OutputDir = fs::current_path();

    std::unique_ptr<TScriptFile> script;
    try {
        script = ReadScript(options.Script, console.In, console.Err);
    } catch (const EScriptError& error) {
        console.Err << Program << Printable(options.Script) << ": " << error.what() << '\n';
        return 2;
    }

    if (options.Trace && *options.Trace != "-" && options.Script != "-" && SameFile(*options.Trace, options.Script)) {
        throw EUsageError("the trace \"" + Printable(*options.Trace) + "\" would write over the script \"" +
                          Printable(options.Script) + "\"");
    }
    std::ifstream oldTrace;
    if (options.Compare) {
        oldTrace.open(*options.Compare, std::ios::binary);
        if (!oldTrace) {
            throw EUsageError("cannot read the trace \"" + Printable(*options.Compare) + "\" to compare with");
        }
    }
    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    // Compared, the run's trace is kept whole, and written out afterwards
    // when it was asked for too.
    std::ostringstream newTrace;
    if (options.Compare) {
        trace = &newTrace;
    } else if (options.Trace) {
        if (*options.Trace == "-") {
            trace = &console.Out;
        } else {
            traceFile.open(*options.Trace, std::ios::binary | std::ios::trunc);
            if (!traceFile) {
                throw EUsageError("cannot write the trace \"" + Printable(*options.Trace) + "\"");
            }
            trace = &traceFile;
        }
    }

    std::ofstream soundFile;
    if (options.Sounds) {
        if (*options.Sounds == "-") {
            settings.SoundLog = &console.Out;
        } else {
            soundFile.open(*options.Sounds, std::ios::binary | std::ios::trunc);
            if (!soundFile) {
                throw EUsageError("cannot write the sound log \"" + Printable(*options.Sounds) + "\"");
            }
            settings.SoundLog = &soundFile;
        }
    }

    {
        TReplayRunner runner(settings, trace);
        runner.Start();
        // Commands after the game's end do nothing, and a picture they name is
        // never written: whoever wrote them should hear of it.
        if (TCommand ignored; runner.Play(*script, ignored)) {
            long after = 0;
            for (TCommand rest; script->Next(rest);) {
                ++after;
            }
            console.Err << Program << Printable(options.Script) << ": line " << ignored.Line
                        << ": the game had ended; this line";
            if (after > 0) {
                console.Err << " and the " << after << (after == 1 ? " command" : " commands") << " after it";
            }
            console.Err << (after > 0 ? " were" : " was") << " not played\n";
        }
    }
    if (options.Compare) {
        return Compare(options, oldTrace, newTrace, console);
    }
    if (trace != nullptr && !trace->flush()) {
        console.Err << Program << "the trace \"" << *options.Trace << "\" could not be written in full\n";
        return 1;
    }
    if (settings.SoundLog != nullptr && !settings.SoundLog->flush()) {
        console.Err << Program << "the sound log \"" << *options.Sounds << "\" could not be written in full\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunReplay(std::span<const std::string_view> args, TConsole console)
{
    try {
        const TReplayOptions options = ParseOptions(args);
        if (options.Help) {
            console.Out << Usage();
            return 0;
        }
        return Play(options, console);
    } catch (const EUsageError& error) {
        console.Err << Program << Printable(error.what()) << " (see --help)\n";
        return 2;
    } catch (const std::exception& error) {
        console.Err << Program << Printable(error.what()) << '\n';
        return 1;
    }
}

}  // namespace ulvaren::replay
