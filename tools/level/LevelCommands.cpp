// SPDX-License-Identifier: MIT
// ulvaren-level: level sources to scenario files and back, the folder check
// and the map pictures.
#include "LevelCommands.h"

#include "ImageFile.h"
#include "LevelCheck.h"
#include "LevelRender.h"
#include "LevelSource.h"
#include "LevelTiles.h"
#include "ToolMain.h"
#include "world/ScenarioFile.h"

#include <chrono>
#include <filesystem>
#include <limits>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace ulvaren::tools {

namespace {

// Progress is for someone watching a terminal: a log, a pipe or a test gets
// the findings alone, however long the check takes.
bool StandardErrorIsTerminal()
{
#ifdef _WIN32
    // On Windows, descriptor 2 is standard error, and `_isatty` returns nonzero when it is a
    // character device such as a console.
    return _isatty(2) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

// RunCommands shows this text. The limits it names (levels, columns, 1 to 1000000 screens) are the
// ones ParseNumberArg enforces below, so the two have to be changed together.
const char* const Usage =
    "usage: ulvaren-level COMMAND ...\n"
    "  build SOURCE SCENARIO        level source text to scenario file (LEVELn.SF!)\n"
    "  dump SCENARIO [SOURCE]       scenario file to level source text (stdout without SOURCE)\n"
    "  check GAMEDIR [--max-screens N]\n"
    "                               checks a game folder; exit status 1 on any error;\n"
    "                               of each level the first N screens only (1 to 1000000)\n"
    "  render GAMEDIR LEVEL PNG [--columns N] [--screens A-B]\n"
    "                               every screen of the level, or screens A to B,\n"
    "                               on one map sheet\n"
    "  render-screen GAMEDIR LEVEL SCREEN PNG\n"
    "                               one screen (from 1) at twice its size\n"
    "  tiles GAMEDIR LEVEL PNG      every tile of the level with its tile value and file,\n"
    "                               and each enemy type's first frame with its number\n"
    "Exit status: 0 done, 1 a fault in the data, 2 a wrong command line.\n";

// render-screen turns each pixel of the screen into a 2x2 block, so the picture is twice the
// screen's width and height.
constexpr int ScreenScale = 2;
// The upper bound for --max-screens, for both ends of --screens and for SCREEN. Usage quotes it as
// 1000000.
constexpr long MaxScreen = 1000000;

// Takes exactly SOURCE and SCENARIO. RefuseOverwrite runs before anything is read, parsed or
// written. A parse fault leaves as ToolError, and in that case SCENARIO is never written.
int Build(const std::vector<std::string>& args, std::ostream& out)
{
    ExpectArgs(args, 2, 2);
    RefuseOverwrite(args[0], args[1]);
    const std::vector<TScreenRecord> screens = ParseLevelSource(ReadFileBytes(args[0]), args[0]);
    WriteFileBytes(args[1], EncodeScenario(screens));
    out << args[1] << ": " << screens.size() << " screens\n";
    return ExitOk;
}

int Dump(const std::vector<std::string>& args, std::ostream& out)
{
    // One or two words. With a second, the text goes to that file; without it, the text goes to
    // out.
    ExpectArgs(args, 1, 2);
    if (args.size() == 2) {
        RefuseOverwrite(args[0], args[1]);
    }
    std::error_code ec;
    // This is the error_code overload, so it does not throw. A missing path and a path naming a
    // folder both end here as "no such file".
    if (!std::filesystem::is_regular_file(args[0], ec)) {
        throw ToolError(args[0] + ": no such file");
    }
    const TScenarioContents contents = ReadScenarioFile(args[0]);
    if (!contents.Faults.empty()) {
        // A dump that dropped the damage would build into a different file.
        throw ToolError(contents.Faults.front().Message);
    }
    // Only the file name heads the dump, not the folder, so the first line reads, for example, ";
    // LEVEL3.SF!: 12 screens".
    const std::string name = std::filesystem::path(args[0]).filename().string();
    const std::string text =
        FormatLevelSource(contents.Screens, name + ": " + std::to_string(contents.Screens.size()) + " screens");
    if (args.size() == 2) {
        WriteFileBytes(args[1], text);
    } else {
        out << text;
    }
    return ExitOk;
}

int Check(std::vector<std::string> args, std::ostream& out, std::ostream& err)
{
    // The option is read from args before RejectUnknownOptions and ExpectArgs look at the
    // remaining words.
    const std::string most = TakeOption(args, "--max-screens");
    RejectUnknownOptions(args);
    ExpectArgs(args, 1, 1);
    // Without the option there is no limit. With it, ParseNumberArg keeps the value within 1 to
    // MaxScreen, so the cast never sees a negative number.
    const auto maxScreens = most.empty() ? std::numeric_limits<std::size_t>::max()
                                         : static_cast<std::size_t>(ParseNumberArg(most, 1, MaxScreen, "--max-screens"));
    // Apart from the findings: a check of a huge level takes minutes. Someone
    // watching a terminal hears every second; a log or a pipe every ten, so
    // that a long check is not taken for a hung one there either.
    const CheckProgress::Report report = [&err](const std::string& line) {
        // std::endl flushes after each line, so a progress line shows at once even when err is
        // buffered.
        err << "ulvaren-level: " << line << std::endl;
    };
    // A terminal gets a progress line every second; anything else gets one every ten seconds.
    const auto interval = StandardErrorIsTerminal() ? std::chrono::seconds(1) : std::chrono::seconds(10);
    const std::vector<Finding> findings = CheckGameFolder(args[0], CheckProgress(report, interval), maxScreens);
    // Notes are counted in neither total. For two errors and one warning, the last line reads
    // "DIR: 2 errors, 1 warning".
    int errors = 0;
    int warnings = 0;
    for (const Finding& f : findings) {
        out << FormatFinding(f) << '\n';
        errors += f.Level == Severity::Error ? 1 : 0;
        warnings += f.Level == Severity::Warning ? 1 : 0;
    }
    out << args[0] << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
        << (warnings == 1 ? " warning\n" : " warnings\n");
    // Only errors give exit status 1. Warnings and notes leave it at 0.
    return errors > 0 ? ExitFault : ExitOk;
}

// The prefix keeps these lines apart from the result lines that go to out.
void WriteWarnings(const std::vector<std::string>& warnings, std::ostream& err)
{
    for (const std::string& w : warnings) {
        err << "ulvaren-level: warning: " << w << '\n';
    }
}

// "A-B", screens A to B counted from 1, A not after B.
ScreenRange ParseScreenRange(const std::string& text)
{
    // The text is split at its first dash. For "2-7", A is 2 and B is 7; "5-5" is the single
    // screen 5.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        throw UsageError("--screens wants a range of screens A-B, as 1-20");
    }
    ScreenRange range;
    range.First = static_cast<int>(ParseNumberArg(text.substr(0, dash), 1, MaxScreen, "--screens A"));
    range.Last = static_cast<int>(ParseNumberArg(text.substr(dash + 1), 1, MaxScreen, "--screens B"));
    if (range.Last < range.First) {
        // Only the first 60 characters of the text are echoed, so the message stays short whatever
        // was typed.
        throw UsageError("--screens " + text.substr(0, 60) + " holds no screen: A is after B");
    }
    return range;
}

int Render(std::vector<std::string> args, std::ostream& out, std::ostream& err)
{
    const std::string columns = TakeOption(args, "--columns");
    const std::string screens = TakeOption(args, "--screens");
    RejectUnknownOptions(args);
    ExpectArgs(args, 3, 3);
    const int level = static_cast<int>(ParseNumberArg(args[1], 1, 255, "LEVEL"));
    // 0 leaves the number of columns to RenderLevelSheet, which uses up to DefaultMaxColumns.
    const int cols = columns.empty() ? 0 : static_cast<int>(ParseNumberArg(columns, 1, 1000, "--columns"));
    const ScreenRange range = screens.empty() ? ScreenRange{} : ParseScreenRange(screens);
    std::vector<std::string> warnings;
    const TRgbImage sheet = RenderLevelSheet(args[0], level, cols, range, warnings);
    WriteWarnings(warnings, err);
    WriteImage(args[2], sheet);
    out << args[2] << ": " << sheet.Width << "x" << sheet.Height << " picture of level " << level << " written\n";
    return ExitOk;
}

int RenderScreen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ExpectArgs(args, 4, 4);
    const int level = static_cast<int>(ParseNumberArg(args[1], 1, 255, "LEVEL"));
    const int screen = static_cast<int>(ParseNumberArg(args[2], 1, MaxScreen, "SCREEN"));
    std::vector<std::string> warnings;
    const TRgbImage picture = RenderLevelScreen(args[0], level, screen, ScreenScale, warnings);
    WriteWarnings(warnings, err);
    WriteImage(args[3], picture);
    out << args[3] << ": " << picture.Width << "x" << picture.Height << " picture of level " << level << ", screen "
        << screen << " written\n";
    return ExitOk;
}

int Tiles(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ExpectArgs(args, 3, 3);
    const int level = static_cast<int>(ParseNumberArg(args[1], 1, 255, "LEVEL"));
    std::vector<std::string> warnings;
    const TileCatalogue catalogue = RenderTileCatalogue(args[0], level, warnings);
    WriteWarnings(warnings, err);
    WriteImage(args[2], catalogue.Picture);
    for (const std::string& line : catalogue.Lines) {
        out << line << '\n';
    }
    return ExitOk;
}

}  // namespace

int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    using Args = std::vector<std::string>;
    // The second field is true for check and render, the two commands whose handlers take options
    // out of their own copy of args.
    return RunCommands("ulvaren-level", Usage, args, out, err,
                       {
                           {"build", false, [&](const Args& a) { return Build(a, out); }},
                           {"dump", false, [&](const Args& a) { return Dump(a, out); }},
                           {"check", true, [&](Args a) { return Check(std::move(a), out, err); }},
                           {"render", true, [&](Args a) { return Render(std::move(a), out, err); }},
                           {"render-screen", false, [&](const Args& a) { return RenderScreen(a, out, err); }},
                           {"tiles", false, [&](const Args& a) { return Tiles(a, out, err); }},
                       });
}

}  // namespace ulvaren::tools
