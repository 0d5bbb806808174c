// SPDX-License-Identifier: MIT
// Reading the command line.
#include "Options.h"

#include "Text.h"

#include <charconv>

namespace ulvaren::replay {

namespace {

// Yields a value only when the whole text is decimal digits from 1 to MaxScreenSide: "1920" gives
// 1920, while "0", "9000", "12 " (end stops before the space) and a number too large for int
// (from_chars reports an error) all give nullopt.
std::optional<int> ParseSide(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size() ||
        value < 1 || value > MaxScreenSide) {
        return std::nullopt;
    }
    return value;
}

void ParseScreen(TReplayOptions& options, std::string_view value)
{
    // Splits at the first x or X, so "1920x1080" gives "1920" and "1080"; in "1920x1080x2" the
    // height part "1080x2" fails ParseSide because parsing stops at the second x.
    const std::size_t cross = value.find_first_of("xX");
    const std::optional<int> width = cross == std::string_view::npos ? std::nullopt : ParseSide(value.substr(0, cross));
    const std::optional<int> height =
        cross == std::string_view::npos ? std::nullopt : ParseSide(value.substr(cross + 1));
    // Both sides are checked before either is stored, so a throw leaves the earlier screen size in
    // options.
    if (!width || !height) {
        throw EUsageError("--screen wants WIDTHxHEIGHT, each from 1 to " + std::to_string(MaxScreenSide) +
                          ", not \"" + Printable(value) + "\"");
    }
    options.ScreenWidth = *width;
    options.ScreenHeight = *height;
}

void ParseLevel(TReplayOptions& options, std::string_view value)
{
    int level = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), level);
    // The 1 to 255 check makes the cast to uint8_t below exact; "-3" parses as -3 and fails the
    // range check, and "3a" fails because end stops at the letter.
    if (error != std::errc() || end != value.data() + value.size() || level < 1 || level > 255) {
        throw EUsageError("--level wants a level number from 1 to 255, not \"" + Printable(value) + "\"");
    }
    options.Level = static_cast<std::uint8_t>(level);
}

// Expects a name that TakesValue accepted; any name not matched before the last branch is parsed
// as --screen, so a new option needs a branch here as well as an entry in TakesValue.
void SetOption(TReplayOptions& options, std::string_view name, std::string_view value)
{
    // An empty value is refused for every option, so "--trace=" throws "--trace wants a value".
    if (value.empty()) {
        throw EUsageError(std::string(name) + " wants a value");
    }
    if (name == "--game-dir") {
        options.GameDir = value;
    } else if (name == "--start-dir") {
        options.StartDir = value;
    } else if (name == "--trace") {
        options.Trace = std::string(value);
    } else if (name == "--compare") {
        options.Compare = std::string(value);
    } else if (name == "--level") {
        ParseLevel(options, value);
    } else {
        ParseScreen(options, value);
    }
}

bool TakesValue(std::string_view name)
{
    // The only option names that take a value; ParseOptions reports any other dashed argument,
    // except --help, -h and --, as unknown.
    return name == "--game-dir" || name == "--start-dir" || name == "--screen" || name == "--trace" ||
           name == "--level" || name == "--compare";
}

}  // namespace

TReplayOptions ParseOptions(std::span<const std::string_view> args)
{
    TReplayOptions options;
    bool haveScript = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" is one character long, so it counts as the script (standard input) and not as
        // an option; after "--" every argument counts as a script, so "-- -x" names the script
        // "-x".
        const bool isOption = !optionsEnded && arg.size() > 1 && arg.front() == '-';
        if (!isOption) {
            if (haveScript) {
                throw EUsageError("one script only, but \"" + Printable(arg) + "\" follows \"" +
                                  Printable(options.Script) + "\"");
            }
            options.Script = arg;
            haveScript = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
            continue;
        }
        // "--level=3" splits into name "--level" and value "3"; without '=' the name is the whole
        // argument, so "--help=1" is checked by TakesValue and rejected as unknown.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        if (!TakesValue(name)) {
            throw EUsageError("unknown option \"" + Printable(arg) + "\"");
        }
        if (equals != std::string_view::npos) {
            SetOption(options, name, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next argument becomes the value even when it starts with '-', so "--trace -"
            // sends the trace to standard output.
            SetOption(options, name, args[++i]);
        } else {
            throw EUsageError(std::string(name) + " wants a value");
        }
    }
    // --help alone is enough; with a script given too, both are kept and the caller decides what
    // to do.
    if (!haveScript && !options.Help) {
        throw EUsageError("no script given");
    }
    return options;
}

std::string_view Usage()
{
    // The listed options match the names accepted by TakesValue plus --help; -h and -- are
    // accepted but not listed.
    return "Usage: ulvaren-replay [options] SCRIPT\n"
           "Plays SCRIPT (a file, or - for standard input) against the game without a window.\n"
           "\n"
           "Options:\n"
           "  --game-dir DIR   the game's data folder, standing for the executable's folder\n"
           "                   (default: the current directory)\n"
           "  --start-dir DIR  the current directory at start-up, where the title picture is\n"
           "                   looked for (default: the game folder)\n"
           "  --screen WxH     the screen that full screen fills (default: 1920x1080)\n"
           "  --level N        start the game at level N, 1 to 255 (default: 1), as the\n"
           "                   game's own --level does\n"
           "  --trace FILE     write the state after every event as JSON lines to FILE\n"
           "                   (- for standard output; default: no trace)\n"
           "  --compare OLD    compare the run with OLD, a trace written with --trace, and\n"
           "                   print the first event that differs: its script line, its\n"
           "                   tick and each value that differs (FX 120 -> 118)\n"
           "  --help           this text\n"
           "\n"
           "Script commands, one a line (# starts a comment):\n"
           "  tick [N]         N timer ticks (default 1)\n"
           "  paint [N]        N paint requests (default 1)\n"
           "  down KEY [alt]   a key pressed, with Alt held when alt is given\n"
           "  up KEY           a key released\n"
           "  close            the player closes the window\n"
           "  dump FILE        write the 320x200 frame buffer (.ppm or .png)\n"
           "  shot FILE        write the window's client area as last presented\n"
           "KEY: Enter, Escape, Space, Left, Up, Right, Down, Alt, Shift, Ctrl, one letter or\n"
           "digit, or a virtual-key code of two or more digits (e.g. 13).\n"
           "\n"
           "Exit status: 0 when the script was played, 1 when a file could not be written,\n"
           "2 for a malformed script or a bad option. With --compare: 0 when the run\n"
           "agrees with OLD, 1 when it differs, 2 when OLD cannot be read as a trace.\n";
}

}  // namespace ulvaren::replay
