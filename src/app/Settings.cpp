// SPDX-License-Identifier: MIT
// Reading and writing the settings file through one table of its keys.
#include "app/Settings.h"

#include "Text.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <variant>
#include <vector>

namespace ulvaren {

namespace fs = std::filesystem;

namespace {

// A settings file is a page of text; anything larger is not one.
constexpr std::uintmax_t MaxFileBytes = 64 * 1024;

// An int setting reached through a function that returns a reference into a TSettings, so one row
// can both read and write it; Low and High are inclusive bounds checked by TReader before anything
// is stored.
struct TNumberField {
    int& (*Field)(TSettings&);
    int Low;
    int High;
};
// A bool setting reached the same way. It is read from true, yes, on, 1 or false, no, off, 0, and
// always written back as true or false.
struct TFlagField {
    bool& (*Field)(TSettings&);
};
// Carries no data: its one row maps the words quit and title onto TSettings::EndOfGame.
struct TEndField {};
// Names the action whose list in Controls.Keys the row fills; the action's value is the index into
// that array.
struct TKeysField {
    TAction Action;
};
// Like TKeysField, but for the action's list in Controls.Pad.
struct TPadField {
    TAction Action;
};
using TField = std::variant<TNumberField, TFlagField, TEndField, TKeysField, TPadField>;

// One key of the file. The same row serves reading (FindRow matches Section and Key), writing
// (FormatSettings walks Rows in order) and ResetToDefault. A '\n' in Comment starts a new "# "
// line.
struct TRow {
    std::string_view Section;
    std::string_view Key;
    std::string_view Comment;  // lines of the comment written above the key
    TField Field;
};

// Every key of the file, in the file's order. A new setting is one row here.
const TRow Rows[] = {
        {"window", "scale", "The window is 320x200 pixels times this, from 1 to 8.",
         TNumberField{[](TSettings& s) -> int& { return s.Window.Scale; }, MinScale, MaxScale}},
        {"window", "integer_scale",
         "Full screen in whole multiples of 320x200 only, black around (true or\nfalse); a resized window "
         "follows it too.",
         TFlagField{[](TSettings& s) -> bool& { return s.Window.IntegerScale; }}},
        {"window", "fullscreen", "Start in full screen (true or false).",
         TFlagField{[](TSettings& s) -> bool& { return s.Window.Fullscreen; }}},
        {"keys", "left", "Walk left.", TKeysField{TAction::Left}},
        {"keys", "right", "Walk right.", TKeysField{TAction::Right}},
        {"keys", "jump", "Jump.", TKeysField{TAction::Jump}},
        {"keys", "shoot", "Shoot.", TKeysField{TAction::Shoot}},
        {"keys", "start", "Start the game on the title screen (left, right and shoot start it too).",
         TKeysField{TAction::Start}},
        {"keys", "quit", "End the game.", TKeysField{TAction::Quit}},
        {"keys", "pause", "Pause and go on.", TKeysField{TAction::Pause}},
        {"keys", "fullscreen", "Switch between the window and full screen.", TKeysField{TAction::Fullscreen}},
        {"keys", "screenshot", "Save the picture in the pictures folder.", TKeysField{TAction::Screenshot}},
        {"pad", "left", "Walk left (the left stick walks as well).", TPadField{TAction::Left}},
        {"pad", "right", "Walk right.", TPadField{TAction::Right}},
        {"pad", "jump", "Jump.", TPadField{TAction::Jump}},
        {"pad", "shoot", "Shoot.", TPadField{TAction::Shoot}},
        {"pad", "start", "Start the game.", TPadField{TAction::Start}},
        {"pad", "quit", "End the game.", TPadField{TAction::Quit}},
        {"pad", "pause", "Pause and go on.", TPadField{TAction::Pause}},
        {"pad", "fullscreen", "Switch between the window and full screen.", TPadField{TAction::Fullscreen}},
        {"pad", "screenshot", "Save the picture.", TPadField{TAction::Screenshot}},
        {"pad", "dead_zone", "How far the left stick must be pushed to walk, from 0 to 32767.",
         TNumberField{[](TSettings& s) -> int& { return s.Controls.DeadZone; }, 0, 32767}},
        {"sound", "volume", "How loud the sounds are, from 0 (silent) to 100.",
         TNumberField{[](TSettings& s) -> int& { return s.Volume; }, 0, 100}},
        {"sound", "mute", "Start with the sound off (true or false); M turns it on and off.",
         TFlagField{[](TSettings& s) -> bool& { return s.Mute; }}},
        {"game", "end",
         "What follows the end of a game (\"Game Over\", the last level, or the quit\nkey): quit ends the "
         "program, title shows the title screen again.",
         TEndField{}},
};

// Written once, after a section's header, by FormatSettings and matched by section name. Sections
// without an entry here get no comment of their own.
constexpr std::string_view SectionComments[][2] = {
    {"keys",
     "Keys of the keyboard for each action, several separated by spaces: A to Z,\n"
     "0 to 9, F1 to F24, Left, Right, Up, Down, Space, Return, Escape, Tab,\n"
     "Backspace, Insert, Delete, Home, End, PageUp, PageDown, Pause, Shift,\n"
     "Control, Alt, Keypad0 to Keypad9, Comma, Period, Slash, Minus, Equals and\n"
     "more; Alt+ in front asks for Alt held with the key. A key that an action\n"
     "of the game has by default (Left, Up, Space...) does nothing once that\n"
     "action has other keys, unless it is bound again. Empty: no key."},
    {"pad",
     "Gamepad buttons for each action, several separated by spaces: a, b, x, y,\n"
     "start, back, guide, dpad-left, dpad-right, dpad-up, dpad-down,\n"
     "left-shoulder, right-shoulder. Empty: no button."},
};

// Any run of spaces, tabs and commas counts as one separator, and empty pieces are dropped. For
// example, "Left, A  Space" gives Left, A and Space. An empty or all-separator value gives no
// words, which ReadNames turns into an empty list, so the action is left unbound.
std::vector<std::string_view> Words(std::string_view value)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t' || value[i] == ',')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < value.size() && value[i] != ' ' && value[i] != '\t' && value[i] != ',') {
            ++i;
        }
        if (i > start) {
            words.push_back(value.substr(start, i - start));
        }
    }
    return words;
}

std::string Quoted(std::string_view text)
{
    return std::string("\"").append(replay::Excerpt(text)).append("\"");
}

// A visitor over TField that parses Value into the field's place in Settings. Every operator
// returns before storing anything when the value is refused, so a refused value leaves the field
// as it was. Repeats gathers warnings that do not refuse the value.
struct TReader {
    TSettings& Settings;
    std::string_view Value;
    std::vector<std::string>& Repeats;  // names given more than once, told apart from the faults

    // Empty when the value was taken; else what is wrong with it.
    std::string operator()(const TNumberField& field) const
    {
        int number = 0;
        // from_chars refuses a leading '+', letters, and a number too large for int. The end check
        // refuses trailing text such as "5x". For volume, "150" passes the parse but fails the
        // bound and gives "\"150\" is not a whole number from 0 to 100".
        const auto [end, error] = std::from_chars(Value.data(), Value.data() + Value.size(), number);
        if (Value.empty() || error != std::errc() || end != Value.data() + Value.size() || number < field.Low ||
            number > field.High) {
            return Quoted(Value) + " is not a whole number from " + std::to_string(field.Low) + " to " +
                   std::to_string(field.High);
        }
        field.Field(Settings) = number;
        return {};
    }
    std::string operator()(const TFlagField& field) const
    {
        // Matched exactly and case-sensitively, so "True" is refused.
        if (Value == "true" || Value == "yes" || Value == "on" || Value == "1") {
            field.Field(Settings) = true;
        } else if (Value == "false" || Value == "no" || Value == "off" || Value == "0") {
            field.Field(Settings) = false;
        } else {
            return Quoted(Value) + " is neither true nor false";
        }
        return {};
    }
    std::string operator()(const TEndField&) const
    {
        // Exact, case-sensitive match; any other word is refused.
        if (Value == "quit") {
            Settings.EndOfGame = TEndOfGame::Quit;
        } else if (Value == "title") {
            Settings.EndOfGame = TEndOfGame::Title;
        } else {
            return Quoted(Value) + " is neither quit nor title";
        }
        return {};
    }
    std::string operator()(const TKeysField& field) const
    {
        // KeyChordOf turns a word into a chord, and KeyChordName turns a chord back into text for
        // the repeat message.
        return ReadNames(KeyChordOf, KeyChordName, "key", Settings.Controls.Keys[static_cast<std::size_t>(field.Action)]);
    }
    std::string operator()(const TPadField& field) const
    {
        return ReadNames(PadControlOf, PadControlName, "pad button",
                         Settings.Controls.Pad[static_cast<std::size_t>(field.Action)]);
    }

    // A list of names, each turned into a T by of; set only when all are known.
    // A name given again counts once, and is told once with how often it was
    // given, however long the list.
    template <typename T, typename Name>
    std::string ReadNames(std::optional<T> (*of)(std::string_view), Name name, std::string_view what,
                          std::vector<T>& out) const
    {
        // items keeps the distinct values in the order they first appear, and times holds their
        // counts at the same indexes. For "A B A A", items is [A, B] and times is [3, 1], which
        // gives one warning that A is named 3 times. An unknown word returns at once, leaving out
        // untouched.
        std::vector<T> items;
        std::vector<int> times;
        for (const std::string_view word : Words(Value)) {
            const std::optional<T> item = of(word);
            if (!item) {
                return Quoted(word) + " is not the name of a " + std::string(what);
            }
            const auto at = std::find(items.begin(), items.end(), *item);
            if (at == items.end()) {
                items.push_back(*item);
                times.push_back(1);
            } else {
                ++times[static_cast<std::size_t>(at - items.begin())];
            }
        }
        // out is replaced only once every word is known. A repeat message shows the name produced
        // by name, not the word as typed.
        out = std::move(items);
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (times[i] > 1) {
                Repeats.push_back(Quoted(name(out[i])) + " is named " + std::to_string(times[i]) +
                                  " times; once is enough");
            }
        }
        return {};
    }
};

// Turns a field's value into its text in the file; ResetToDefault feeds that text back through
// TReader. Settings is non-const only because the field accessors take TSettings&.
struct TWriter {
    TSettings& Settings;

    std::string operator()(const TNumberField& field) const { return std::to_string(field.Field(Settings)); }
    std::string operator()(const TFlagField& field) const { return field.Field(Settings) ? "true" : "false"; }
    std::string operator()(const TEndField&) const
    {
        return Settings.EndOfGame == TEndOfGame::Title ? "title" : "quit";
    }
    std::string operator()(const TKeysField& field) const
    {
        std::string text;
        // Names are joined by single spaces, and an empty list writes an empty value.
        for (const TKeyChord chord : Settings.Controls.KeysOf(field.Action)) {
            text.append(text.empty() ? "" : " ").append(KeyChordName(chord));
        }
        return text;
    }
    std::string operator()(const TPadField& field) const
    {
        std::string text;
        for (const TPadControl control : Settings.Controls.PadOf(field.Action)) {
            text.append(text.empty() ? "" : " ").append(PadControlName(control));
        }
        return text;
    }
};

// The value a row has in the defaults.
void ResetToDefault(const TRow& row, TSettings& settings)
{
    // Writes the default's value as text and reads it back into settings through the same row, so
    // no field needs its own default code. Repeats go into none and are dropped.
    TSettings defaults;
    const std::string value = std::visit(TWriter{defaults}, row.Field);
    std::vector<std::string> none;
    std::visit(TReader{settings, value, none}, row.Field);
}

// Strips spaces, tabs and '\r', so lines of a file saved with CRLF endings parse too. A blank line
// gives an empty view.
std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A linear, case-sensitive search. Section and key must both match, since left, jump and others
// appear under both keys and pad. A key before any section header has an empty section and matches
// no row.
const TRow* FindRow(std::string_view section, std::string_view key)
{
    for (const TRow& row : Rows) {
        if (row.Section == section && row.Key == key) {
            return &row;
        }
    }
    return nullptr;
}

// Each '\n'-separated line gets "# " in front. A trailing '\n' adds no empty comment line, and
// empty text adds nothing.
void Comment(std::string& out, std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out += "# ";
        out += text.substr(0, end);
        out += '\n';
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

// A key or button bound to two actions does the first of them in the file's
// order; the player is told so on the line that made it so.
template <typename T, typename Name>
void TellShared(const std::array<std::vector<T>, ActionCount>& bound, Name name, std::string_view section,
                const std::array<int, ActionCount>& lines, const std::string& fileName, std::ostream& errors)
{
    for (std::size_t first = 0; first < ActionCount; ++first) {
        for (std::size_t second = first + 1; second < ActionCount; ++second) {
            for (const T item : bound[second]) {
                if (std::find(bound[first].begin(), bound[first].end(), item) == bound[first].end()) {
                    continue;
                }
                const std::size_t told = lines[second] >= lines[first] ? second : first;
                const auto firstName = std::string(ActionName(static_cast<TAction>(first)));
                errors << "ulvaren: " << fileName << ':' << lines[told] << ": [" << section << "] "
                       << ActionName(static_cast<TAction>(told)) << ": \"" << name(item) << "\" is bound to "
                       << firstName << " and " << ActionName(static_cast<TAction>(second)) << "; it does "
                       << firstName << "\n";
            }
        }
    }
}

}  // namespace

// Only values beginning with '/' are taken. XDG_CONFIG_HOME="config" with HOME="/home/x" gives
// /home/x/.config/ulvaren/settings.ini.
fs::path SettingsPath(const char* xdgConfigHome, const char* home)
{
    if (xdgConfigHome != nullptr && *xdgConfigHome == '/') {
        return fs::path(xdgConfigHome) / "ulvaren" / "settings.ini";
    }
    if (home != nullptr && *home == '/') {
        return fs::path(home) / ".config" / "ulvaren" / "settings.ini";
    }
    return {};
}

// Starts from the defaults and takes the file line by line, so a key given twice keeps its last
// accepted value.
TSettings ParseSettings(std::string_view text, const std::string& fileName, std::ostream& errors)
{
    TSettings settings;
    std::string section;
    int lineNumber = 0;
    // Where each action's keys and buttons were set; 0 for the default.
    std::array<int, ActionCount> keyLines{};
    std::array<int, ActionCount> padLines{};
    // Saved by Windows' Notepad, the file may begin with a byte order mark.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    // Captures lineNumber by reference, so each fault names the line being read when it is told.
    const auto fault = [&](std::string_view key, const std::string& problem) {
        errors << "ulvaren: " << fileName << ':' << lineNumber << ": " << key << ": " << problem << '\n';
    };
    while (!text.empty()) {
        // A last line without '\n' is still read, and a final '\n' adds no empty line.
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // Only a whole line can be a comment; a '#' after a value is part of that value.
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            continue;
        }
        // "[ keys ]" becomes "keys". "[]" gives an empty section, so the keys under it match no
        // row.
        if (line.front() == '[' && line.back() == ']') {
            section = std::string(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        // Splits at the first '=', so a value may itself hold '='.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            fault(Quoted(line), "not a line of the form key = value; passed over");
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        const std::string name =
            std::string("[").append(replay::Excerpt(section)).append("] ").append(replay::Excerpt(key));
        const TRow* row = FindRow(section, key);
        if (row == nullptr) {
            fault(name, "no such setting; passed over");
            continue;
        }
        std::vector<std::string> repeats;
        // The reader stores nothing on failure, so the field could still hold an earlier line's
        // value for the same key. ResetToDefault puts the default back, as the message says.
        if (const std::string problem = std::visit(TReader{settings, value, repeats}, row->Field); !problem.empty()) {
            ResetToDefault(*row, settings);
            fault(name, problem + "; the default is used");
        } else if (const auto* keys = std::get_if<TKeysField>(&row->Field)) {
            keyLines[static_cast<std::size_t>(keys->Action)] = lineNumber;
        } else if (const auto* pad = std::get_if<TPadField>(&row->Field)) {
            padLines[static_cast<std::size_t>(pad->Action)] = lineNumber;
        }
        // Repeats come only from a value that was accepted, and are told after it.
        for (const std::string& repeat : repeats) {
            fault(name, repeat);
        }
    }
    // Runs after every line is read, so it compares the final bindings only.
    TellShared(settings.Controls.Keys, KeyChordName, "keys", keyLines, fileName, errors);
    TellShared(settings.Controls.Pad, PadControlName, "pad", padLines, fileName, errors);
    return settings;
}

TSettings ReadSettings(const fs::path& path, std::ostream& errors)
{
    // ReadWhole is dropped: callers that never write the file do not need it.
    return ReadSettingsFile(path, errors).Settings;
}

TSettingsRead ReadSettingsFile(const fs::path& path, std::ostream& errors)
{
    const std::string name = replay::Printable(path.string());
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before error, so that a missing file gives the defaults and may later be written,
    // instead of being refused.
    if (status.type() == fs::file_type::not_found) {
        return {TSettings{}, true};
    }
    const auto refuse = [&](const std::string& why) {
        errors << "ulvaren: " << name << ": " << why << "; the default settings are used\n";
        return TSettingsRead{TSettings{}, false};
    };
    if (error) {
        return refuse("cannot be read (" + error.message() + ")");
    }
    if (fs::is_directory(status)) {
        return refuse("is a folder, not a settings file");
    }
    // A pipe or a device would be waited on or read for ever.
    if (!fs::is_regular_file(status)) {
        return refuse("is not a plain file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    // Reads at most one byte past the limit, so a larger file is detected without being read
    // whole. A 70000-byte file yields 65537 bytes and is refused. A short read only sets eof and
    // fail, so only bad() counts as an error.
    std::string text(MaxFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        return refuse("cannot be read");
    }
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > MaxFileBytes) {
        return refuse("is larger than a settings file can be (64 KiB)");
    }
    return {ParseSettings(text, name, errors), true};
}

std::string FormatSettings(const TSettings& settings)
{
    // A copy, because TWriter needs a non-const TSettings.
    TSettings values = settings;
    std::string out;
    Comment(out,
            "Ulvaren's settings, read at every start. Lines that begin with # are\n"
            "comments. An option on the command line overrides its setting for one\n"
            "run; ulvaren --write-settings writes this file anew with every key.");
    std::string_view section;
    for (const TRow& row : Rows) {
        // A header is written whenever the section changes from the previous row, so a section's
        // rows must stay together in Rows or its header appears twice.
        if (row.Section != section) {
            section = row.Section;
            // The leading '\n' also separates the first section from the opening comment.
            out += "\n[" + std::string(section) + "]\n";
            for (const auto& [name, comment] : SectionComments) {
                if (name == section) {
                    Comment(out, comment);
                    out += '\n';
                }
            }
        }
        Comment(out, row.Comment);
        out += std::string(row.Key) + " = " + std::visit(TWriter{values}, row.Field) + "\n";
    }
    return out;
}

void WriteSettings(const fs::path& path, const TSettings& settings)
{
    const std::string text = FormatSettings(settings);
    if (path.has_parent_path()) {
        // Builds missing parent folders first; this may raise std::filesystem::filesystem_error
        // before the file is touched.
        fs::create_directories(path.parent_path());
    }
    ReplaceFile(path, text);
}

void ApplyOptions(TSettings& settings, const TGameOptions& options)
{
    // The scale is replaced only when the command line gives one.
    if (options.Scale) {
        settings.Window.Scale = *options.Scale;
    }
    // These options can only turn a setting on: a setting that is true in the file stays true.
    // Volume and EndOfGame are not touched.
    settings.Window.IntegerScale = settings.Window.IntegerScale || options.IntegerScale;
    settings.Window.Fullscreen = settings.Window.Fullscreen || options.Fullscreen;
    settings.Mute = settings.Mute || options.Mute;
}

}  // namespace ulvaren
