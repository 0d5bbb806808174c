// SPDX-License-Identifier: MIT
// Reading the game's command line.
#include "app/GameOptions.h"

#include <charconv>

namespace ulvaren {

namespace {

// Control bytes of a bad argument would reach the terminal as they are.
std::string Printable(std::string_view text)
{
    // Bytes below 0x20, and 0x7F, become four characters, so an escape byte 0x1B shows as \x1b.
    // Every other byte, including those above 0x7F, is copied as it is.
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr std::string_view digits = "0123456789abcdef";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::optional<int> ParseNumber(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading minus sign but no plus sign or spaces. Trailing text such as
    // "3x", a number too large for int, or one outside low to high all give nullopt.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Thrown only inside this file and caught only by ParseGameOptions, so any options set before the
// fault stay in the returned command.
struct TUsageFault {
    std::string Message;
};

void SetValue(TGameOptions& options, std::string_view name, std::string_view value)
{
    // This is reached, for example, by "--scale=" with nothing after the equals sign.
    if (value.empty()) {
        throw TUsageFault{std::string(name) + " wants a value"};
    }
    if (name == "--scale") {
        const std::optional<int> scale = ParseNumber(value, MinScale, MaxScale);
        if (!scale) {
            throw TUsageFault{"--scale wants a whole number from 1 to 8, not \"" + Printable(value) + "\""};
        }
        options.Scale = *scale;
    } else if (name == "--level") {
        const std::optional<int> level = ParseNumber(value, 1, 255);
        if (!level) {
            throw TUsageFault{"--level wants a level number from 1 to 255, not \"" + Printable(value) + "\""};
        }
        options.Level = static_cast<std::uint8_t>(*level);
    } else if (name == "--record") {
        options.Record = std::string(value);
    } else if (name == "--game-dir") {
        options.GameDir = std::string(value);
    } else {
        // Only --play reaches this branch, since Parse calls SetValue just for names TakesValue
        // accepts. A new option that takes a value needs its own branch above.
        options.Play = std::string(value);
    }
}

bool TakesValue(std::string_view name)
{
    // This list must match the names SetValue handles one for one.
    return name == "--scale" || name == "--level" || name == "--record" || name == "--play" ||
           name == "--game-dir";
}

// Flags that take no value; the action they ask for, if any.
bool SetFlag(TGameCommand& command, std::string_view arg)
{
    // Help wins over every other action: --version and --write-settings leave it in place, and
    // --help replaces whatever they set.
    if (arg == "--help" || arg == "-h") {
        command.Action = TGameAction::Help;
    } else if (arg == "--version") {
        if (command.Action != TGameAction::Help) {
            command.Action = TGameAction::Version;
        }
    } else if (arg == "--integer-scale") {
        command.Options.IntegerScale = true;
    } else if (arg == "--fullscreen") {
        command.Options.Fullscreen = true;
    } else if (arg == "--write-settings") {
        // Only a plain run becomes a settings write, so help or version given in either order
        // still wins.
        if (command.Action == TGameAction::Run) {
            command.Action = TGameAction::WriteSettings;
        }
    } else {
        return false;
    }
    return true;
}

void Parse(TGameCommand& command, std::span<const std::string_view> args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (SetFlag(command, arg)) {
            continue;
        }
        // "--scale=3" splits into the name "--scale" and the value "3". Without '=', the name is
        // the whole argument and the value is the next argument, taken even if it starts with
        // dashes, so "--record --play" records to a file named "--play".
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        // A flag given with a value, such as "--help=1", falls through to here and is reported as
        // an unknown option.
        if (!arg.starts_with("--") || !TakesValue(name)) {
            // "-x" is reported as an unknown option, and a word with no leading dash as an
            // unexpected argument.
            throw TUsageFault{(arg.starts_with("-") ? "unknown option \"" : "unexpected argument \"") +
                              Printable(arg) + "\""};
        }
        if (equals != std::string_view::npos) {
            SetValue(command.Options, name, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            SetValue(command.Options, name, args[++i]);
        } else {
            throw TUsageFault{std::string(name) + " wants a value"};
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (command.Options.Record && command.Options.Play) {
        throw TUsageFault{"--record and --play cannot be used together"};
    }
}

}  // namespace

TGameCommand ParseGameOptions(std::span<const std::string_view> args)
{
    TGameCommand command;
    try {
        Parse(command, args);
    } catch (const TUsageFault& fault) {
        // The usage error replaces any action a flag had already set, including help.
        command.Action = TGameAction::UsageError;
        command.Error = fault.Message;
    }
    return command;
}

std::string_view GameUsage()
{
    // This text is kept by hand: a new option in SetFlag or TakesValue needs its line here too.
    return "Usage: ulvaren [options]\n"
           "A side-view action game. With no options it starts in a 640x400 window.\n"
           "\n"
           "Options (each overrides its setting in the settings file for this run):\n"
           "  --scale N         window of 320N x 200N pixels, N from 1 to 8 (default 2)\n"
           "  --integer-scale   full screen in whole multiples of 320x200, black around\n"
           "  --fullscreen      start in full screen (Alt+Enter switches back)\n"
           "  --level N         start the game at level N (files LEVELN.SF!, .STF, .ITM)\n"
           "  --record FILE     write the keys and ticks of the game to FILE, a script\n"
           "                    that ulvaren-replay plays back\n"
           "  --play FILE       play the script FILE back in the window at the game's pace\n"
           "  --game-dir DIR    read the levels and sprites from DIR instead of the\n"
           "                    program's own folder (a level maker's folder)\n"
           "  --write-settings  write the settings file with every key and the options\n"
           "                    given with it, then end\n"
           "  --help            this text\n"
           "  --version         the program's version\n"
           "\n"
           "Controls (the defaults; the settings file binds others):\n"
           "  walk               Left, Right          pad: d-pad, left stick\n"
           "  jump               Up                   pad: A\n"
           "  shoot              Space                pad: X, B\n"
           "  start              Return, Z, Space, Left, Right    pad: Start\n"
           "  quit               Escape               pad: Back\n"
           "  pause and go on    Pause or P           pad: Guide\n"
           "  window/full screen Alt+Return\n"
           "  screenshot         F12 (saved in the pictures folder)\n"
           "\n"
           "Settings: $XDG_CONFIG_HOME/ulvaren/settings.ini, or\n"
           "~/.config/ulvaren/settings.ini without it; ulvaren --write-settings\n"
           "writes it with a comment above each key.\n"
           "\n"
           "Exit status: 0 when the game ended, 1 when no window could be made,\n"
           "2 for a bad option, a game folder that cannot be read, a script or\n"
           "recording file that cannot be used, or a settings file that cannot be\n"
           "written.\n";
}

std::string_view GameVersion()
{
    // ULVAREN_VERSION must expand to a string literal, because it is joined to the literals around
    // it at compile time.
    return "ulvaren " ULVAREN_VERSION "\n";
}

TGameReply ReplyTo(const TGameCommand& command)
{
    // Only a usage error writes to stderr; it also prints the usage text after the message and
    // exits with 2.
    switch (command.Action) {
    case TGameAction::Help:
        return {false, std::string(GameUsage()), 0};
    case TGameAction::Version:
        return {false, std::string(GameVersion()), 0};
    case TGameAction::UsageError:
        return {true, "ulvaren: " + command.Error + "\n" + std::string(GameUsage()), 2};
    case TGameAction::Run:
    case TGameAction::WriteSettings:
        break;
    }
    // Run and WriteSettings get an empty reply, since main handles both itself and never asks
    // ReplyTo about them.
    return {};
}

}  // namespace ulvaren
