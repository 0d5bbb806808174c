// SPDX-License-Identifier: MIT
// Reading the replay script.
#include "Script.h"

#include "ImageFile.h"
#include "Text.h"
#include "platform/Types.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>

namespace ulvaren::replay {

namespace {

// A newline is not a blank: lines reach here already split on it, so only the other space
// characters are skipped.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Returns a narrower view into the same characters, nothing copied; a line of only blanks comes
// out empty.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Sizes are compared first so std::equal never reads past b; each char goes through unsigned char
// because std::tolower is undefined for negative values other than EOF.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The first few words of a line, and how many it has: no command takes more
// than three, and a line is read while a game plays, so nothing is allocated.
struct Words {
    // One more than the three words the longest command takes, so a fourth stored word is enough
    // to show the line has too many.
    static constexpr std::size_t Kept = 4;
    std::array<std::string_view, Kept> First{};
    std::size_t Count = 0;

    [[nodiscard]] std::size_t size() const { return Count; }
    const std::string_view& operator[](std::size_t i) const { return First[i]; }
};

// Words past the fourth are counted but not kept, and the kept ones view text, which must outlive
// the result. For example, "down  a  alt" gives First {"down", "a", "alt"} and Count 3.
Words SplitWords(std::string_view text)
{
    Words words;
    while (true) {
        text = Trim(text);
        if (text.empty()) {
            return words;
        }
        const auto end = std::find_if(text.begin(), text.end(), IsBlank);
        const auto length = static_cast<std::size_t>(end - text.begin());
        if (words.Count < Words::Kept) {
            words.First[words.Count] = text.substr(0, length);
        }
        ++words.Count;
        text.remove_prefix(length);
    }
}

// A whole word of decimal digits within [low, high].
std::optional<int64_t> ParseNumber(std::string_view word, int64_t low, int64_t high)
{
    // The digits check comes first because from_chars alone would take a leading minus sign; a
    // word too long for int64_t fails through the error result. Leading zeros pass: "007" is 7.
    if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A word of the script and what it stands for; words match in any case.
template <typename T>
struct NamedValue {
    std::string_view Name;
    T Value;
};

// A linear search, so with two equal names the first in the table wins.
template <typename T, std::size_t N>
std::optional<T> FindNamed(const std::array<NamedValue<T>, N>& table, std::string_view word)
{
    const auto named =
        std::find_if(table.begin(), table.end(), [&](const NamedValue<T>& n) { return EqualNoCase(n.Name, word); });
    if (named == table.end()) {
        return std::nullopt;
    }
    return named->Value;
}

// KeyWord reads this table backwards, so every name here is also how such a key is written out.
constexpr std::array<NamedValue<uint16_t>, 10> KeyNames{{
    {"Enter", vk::Return},
    {"Escape", vk::Escape},
    {"Space", vk::Space},
    {"Left", vk::Left},
    {"Up", vk::Up},
    {"Right", vk::Right},
    {"Down", vk::Down},
    {"Alt", vk::Menu},
    {"Shift", vk::Shift},
    {"Ctrl", vk::Control},
}};

constexpr std::array<NamedValue<TCommandKind>, 7> CommandNames{{
    {"tick", TCommandKind::Tick},
    {"paint", TCommandKind::Paint},
    {"down", TCommandKind::Down},
    {"up", TCommandKind::Up},
    {"close", TCommandKind::Close},
    {"dump", TCommandKind::Dump},
    {"shot", TCommandKind::Shot},
}};

std::string Quoted(std::string_view word)
{
    return "\"" + Excerpt(word) + "\"";
}

// With no count word, command.Count is left as TCommand sets it. "tick 3" sets 3, while "tick 0"
// and "tick 3 4" both raise EScriptError.
void ParseCount(TCommand& command, const Words& words)
{
    if (words.size() > 2) {
        throw EScriptError(command.Line, Quoted(words[0]) + " takes at most one count");
    }
    if (words.size() == 2) {
        const std::optional<int64_t> count = ParseNumber(words[1], 1, MaxCount);
        if (!count) {
            throw EScriptError(command.Line, "count " + Quoted(words[1]) + " is not a whole number from 1 to " +
                                                 std::to_string(MaxCount));
        }
        command.Count = *count;
    }
}

// "down" may carry a third word, which must be alt in any case ("down A alt"); "up" takes exactly
// the key.
void ParseKeyCommand(TCommand& command, const Words& words)
{
    const bool isDown = command.Kind == TCommandKind::Down;
    const std::size_t most = isDown ? 3 : 2;
    if (words.size() < 2 || words.size() > most) {
        throw EScriptError(command.Line, isDown ? "usage: down KEY [alt]" : "usage: up KEY");
    }
    const std::optional<uint16_t> key = ParseKey(words[1]);
    if (!key) {
        throw EScriptError(command.Line, "unknown key " + Quoted(words[1]));
    }
    command.Key = *key;
    if (words.size() == 3) {
        if (!EqualNoCase(words[2], "alt")) {
            throw EScriptError(command.Line, "expected \"alt\" after the key, not " + Quoted(words[2]));
        }
        command.Alt = true;
    }
}

// The rest is used whole rather than split into words, so "shot my pic.png" names "my pic.png".
void ParseFileCommand(TCommand& command, std::string_view name, std::string_view rest)
{
    // The rest of the line is the name, so that names with blanks need no quoting.
    const std::string_view file = Trim(rest);
    if (file.empty()) {
        throw EScriptError(command.Line, "usage: " + std::string(name) + " FILE");
    }
    if (!ImageFormatOf(file)) {
        throw EScriptError(command.Line, "picture file " + Quoted(file) + " must end in .ppm or .png");
    }
    command.File = std::string(file);
}

// The caller passes trimmed text that is neither empty nor a comment, so words[0] is always there.
// The command word matches in any case.
TCommand ParseCommand(int line, std::string_view text)
{
    const Words words = SplitWords(text);
    const std::optional<TCommandKind> kind = FindNamed(CommandNames, words[0]);
    if (!kind) {
        throw EScriptError(line, "unknown command " + Quoted(words[0]));
    }
    TCommand command;
    command.Kind = *kind;
    command.Line = line;
    switch (command.Kind) {
    case TCommandKind::Tick:
    case TCommandKind::Paint:
        ParseCount(command, words);
        break;
    case TCommandKind::Down:
    case TCommandKind::Up:
        ParseKeyCommand(command, words);
        break;
    case TCommandKind::Close:
        if (words.size() != 1) {
            throw EScriptError(line, "\"close\" takes nothing after it");
        }
        break;
    case TCommandKind::Dump:
    case TCommandKind::Shot: {
        // words[0] views the start of the trimmed text, so dropping its length leaves exactly what
        // follows the command word.
        const std::string_view trimmed = Trim(text);
        ParseFileCommand(command, words[0], trimmed.substr(words[0].size()));
        break;
    }
    }
    return command;
}

// The number of the line after line.
int NextLine(int line)
{
    // Raised rather than let the int overflow into a negative line number.
    if (line == std::numeric_limits<int>::max()) {
        throw EScriptError(line, "the script has too many lines");
    }
    return line + 1;
}

enum class TLineKind { Command, Nothing, CutOff };

// Line number line of a script, without its end of line, into command. A
// line that is not a command raises EScriptError, but for the last line of a
// script that ends without an end of line (cut is true): that one was cut
// off, and cutOff is set to the warning naming it.
TLineKind ReadLine(int line, std::string_view text, bool cut, TCommand& command, std::string& cutOff)
{
    // A comment is a line whose first non-blank character is '#'; a '#' later in a line is not
    // one.
    const std::string_view content = Trim(text);
    if (content.empty() || content.front() == '#') {
        return TLineKind::Nothing;
    }
    try {
        command = ParseCommand(line, content);
        return TLineKind::Command;
    } catch (const EScriptError&) {
        // Only a last line with no end of line is forgiven. A script ending in "tic" gets a
        // warning and stops before it, while the same line followed by an end of line raises the
        // error.
        if (!cut) {
            throw;
        }
        cutOff = "line " + std::to_string(line) + ": the last line, \"" + Excerpt(content) +
                 "\", is cut off and not a command; the script ends before it";
        return TLineKind::CutOff;
    }
}

}  // namespace

// A single character is the key's own code: '5' gives 53, and 'a' is upper-cased to 65. Longer
// all-digit words are raw codes from 0 to 65535, so "05" is code 5; anything else must be a name
// from KeyNames.
std::optional<uint16_t> ParseKey(std::string_view word)
{
    if (word.size() == 1) {
        const auto c = static_cast<unsigned char>(word[0]);
        if (std::isdigit(c)) {
            return static_cast<uint16_t>(c);
        }
        if (std::isalpha(c)) {
            return static_cast<uint16_t>(std::toupper(c));
        }
        return std::nullopt;
    }
    if (const std::optional<int64_t> code = ParseNumber(word, 0, 65535)) {
        return static_cast<uint16_t>(*code);
    }
    return FindNamed(KeyNames, word);
}

// Writes what ParseKey reads back to the same key: named keys by name, digits and capitals as
// themselves, the rest as a number.
std::string KeyWord(uint16_t key)
{
    const auto named = std::find_if(KeyNames.begin(), KeyNames.end(),
                                    [key](const NamedValue<uint16_t>& n) { return n.Value == key; });
    if (named != KeyNames.end()) {
        return std::string(named->Name);
    }
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        return std::string(1, static_cast<char>(key));
    }
    // A single digit would name a digit key.
    std::string word = std::to_string(key);
    // Key 5 written as "5" would read back as the digit key 53, so it becomes "05".
    if (key < 10) {
        word.insert(word.begin(), '0');
    }
    return word;
}

// Only a reference to the stream is kept; it must outlive the reader.
TScriptReader::TScriptReader(std::istream& in) : FIn(in) {}

// Blank and comment lines are skipped in the loop, so each true return carries one command. Once
// FEnded is set, later calls return false without reading.
bool TScriptReader::Next(TCommand& command)
{
    while (!FEnded && std::getline(FIn, FText)) {
        FLine = NextLine(FLine);
        // At the end of the stream getline met no end of line.
        const TLineKind kind = ReadLine(FLine, FText, FIn.eof(), command, FCutOff);
        if (kind == TLineKind::Command) {
            return true;
        }
        // Only a cut-off line ends the reading early; a Nothing line just moves on to the next.
        FEnded = kind == TLineKind::CutOff;
    }
    if (FIn.bad()) {
        // The line named is the one after the last line read, which is where reading failed.
        throw EScriptError(FLine + 1, "the script cannot be read further");
    }
    FEnded = true;
    return false;
}

// cutOff is written only when there is a warning, so otherwise the caller's string keeps what it
// held.
std::vector<TCommand> ParseScript(std::istream& in, std::string* cutOff)
{
    std::vector<TCommand> commands;
    TScriptReader reader(in);
    TCommand command;
    while (reader.Next(command)) {
        commands.push_back(command);
    }
    if (cutOff != nullptr && !reader.CutOff().empty()) {
        *cutOff = reader.CutOff();
    }
    return commands;
}

// Walks the lines of text the way the stream reader gets them, so both overloads give the same
// commands and the same warning.
std::vector<TCommand> ParseScript(std::string_view text, std::string* cutOff)
{
    std::vector<TCommand> commands;
    TCommand command;
    std::string warning;
    int line = 0;
    // Lines as getline reads them: no line after the last end of line.
    for (std::size_t start = 0; start < text.size();) {
        line = NextLine(line);
        // With no newline left, find gives npos, and the min makes the line run to the end of
        // text. That end also marks the line as cut: "tick\npaint" reads "paint" with cut true,
        // but it is still a command.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const TLineKind kind = ReadLine(line, text.substr(start, end - start), end == text.size(), command, warning);
        // After the last line start can pass text.size() by one, which stops the loop; a final
        // "\n" therefore yields no extra empty line.
        start = end + 1;
        if (kind == TLineKind::Command) {
            commands.push_back(command);
        } else if (kind == TLineKind::CutOff) {
            break;
        }
    }
    if (cutOff != nullptr && !warning.empty()) {
        *cutOff = warning;
    }
    return commands;
}

}  // namespace ulvaren::replay
