// SPDX-License-Identifier: MIT
// From the command line to a played script.
#include "ReplayCommand.h"

#include "Options.h"
#include "Runner.h"
#include "Script.h"
#include "Text.h"
#include "TraceCompare.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <fstream>
#include <iostream>
#include <optional>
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

// Refuses output when it would write over other, a file the run reads or
// another output; "-" is standard output for an output only.
void RefuseOverwrite(const std::optional<std::string>& output, std::string_view outputWhat,
                     const std::optional<std::string>& other, std::string_view otherWhat, bool otherIsOutput)
{
    if (!output || !other) {
        return;
    }
    const bool toStandardOutput = *output == "-";
    const bool otherIsStandard = *other == "-";
    if (toStandardOutput && otherIsStandard && otherIsOutput) {
        throw EUsageError("the " + std::string(outputWhat) + " and the " + std::string(otherWhat) +
                          " cannot both go to standard output");
    }
    if (!toStandardOutput && !otherIsStandard && SameFile(*output, *other)) {
        throw EUsageError("the " + std::string(outputWhat) + " \"" + Printable(*output) + "\" would write over the " +
                          std::string(otherWhat) + " \"" + Printable(*other) + "\"");
    }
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
        // A failed write is no verdict on the runs: whoever relies on the new
        // trace must not take 0 or 1 for it.
        if (*options.Trace == "-") {
            if (!(console.Out << newTrace.str()).flush()) {
                console.Err << Program << "the trace could not be written in full to standard output\n";
                return 2;
            }
        } else {
            try {
                ReplaceFile(*options.Trace, newTrace.str());
            } catch (const std::runtime_error& error) {
                console.Err << Program << "the trace: " << Printable(error.what()) << '\n';
                return 2;
            }
        }
    }
    console.Out << DescribeComparison(comparison, *options.Compare);
    return comparison.Same() ? 0 : 1;
}

std::ostream& OpenOutput(std::optional<TFileReplacement>& file, const std::string& name, std::string_view what)
{
    try {
        return file.emplace(name).Stream();
    } catch (const std::runtime_error&) {
        throw EUsageError("cannot write the " + std::string(what) + " \"" + Printable(name) + "\"");
    }
}

// True when the output, if any, was written whole.
bool Finish(std::ostream* stream, std::optional<TFileReplacement>& file, const std::optional<std::string>& name,
            std::string_view what, std::ostream& err)
{
    try {
        if (file) {
            file->Commit();
        } else if (stream != nullptr && !stream->flush()) {
            throw std::runtime_error("standard output");
        }
        return true;
    } catch (const std::runtime_error&) {
        err << Program << "the " << what << " \"" << Printable(name.value_or("-")) << "\" could not be written in full\n";
        return false;
    }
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

    const std::optional<std::string> scriptName = options.Script;
    RefuseOverwrite(options.Trace, "trace", scriptName, "script", false);
    RefuseOverwrite(options.Sounds, "sound log", scriptName, "script", false);
    RefuseOverwrite(options.Sounds, "sound log", options.Compare, "trace to compare with", false);
    RefuseOverwrite(options.Sounds, "sound log", options.Trace, "trace", true);
    for (const std::optional<std::string>& kept : {scriptName, options.Compare, options.Trace, options.Sounds}) {
        if (kept && *kept != "-") {
            settings.Kept.push_back(fs::absolute(*kept));
        }
    }
    std::ifstream oldTrace;
    if (options.Compare) {
        std::error_code ec;
        if (fs::is_directory(*options.Compare, ec)) {
            throw EUsageError("\"" + Printable(*options.Compare) + "\" is a folder, not a trace to compare with");
        }
        oldTrace.open(*options.Compare, std::ios::binary);
        if (!oldTrace) {
            throw EUsageError("cannot read the trace \"" + Printable(*options.Compare) + "\" to compare with");
        }
    }
    // Written beside the old files and put in their place at the end, so a run
    // that fails leaves them as they were.
    std::optional<TFileReplacement> traceFile;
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
            trace = &OpenOutput(traceFile, *options.Trace, "trace");
        }
    }

    std::optional<TFileReplacement> soundFile;
    if (options.Sounds) {
        settings.SoundLog =
            *options.Sounds == "-" ? &console.Out : &OpenOutput(soundFile, *options.Sounds, "sound log");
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
    const bool traceWritten = Finish(trace, traceFile, options.Trace, "trace", console.Err);
    const bool soundsWritten = Finish(settings.SoundLog, soundFile, options.Sounds, "sound log", console.Err);
    return traceWritten && soundsWritten ? 0 : 1;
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
