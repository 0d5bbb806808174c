// SPDX-License-Identifier: MIT
// The replay script language: key words, every command, and the lines it
// refuses with their line numbers.
#include "Script.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ulvaren::replay {
namespace {

// Flattens each command into a text line of kind, line, count, key, alt and file, so that two
// command lists compare as plain strings.
std::string Described(const std::vector<TCommand>& commands)
{
    std::string text;
    for (const TCommand& c : commands) {
        text += std::to_string(static_cast<int>(c.Kind)) + " " + std::to_string(c.Line) + " " +
                std::to_string(c.Count) + " " + std::to_string(c.Key) + " " + (c.Alt ? "alt " : "") + c.File + "\n";
    }
    return text;
}

// Parses text as a stream and as a whole in memory, which must agree on the
// commands, the warning and the fault; returns the commands.
std::vector<TCommand> ParseBoth(const std::string& text, std::string* warning = nullptr)
{
    // Parses the text in memory first, keeping any fault as text so it can be compared with the
    // fault from the stream parse.
    std::string memoryWarning;
    std::string memoryFault;
    std::vector<TCommand> fromMemory;
    try {
        fromMemory = ParseScript(std::string_view(text), &memoryWarning);
    } catch (const EScriptError& error) {
        memoryFault = error.what();
    }
    std::istringstream in(text);
    std::string streamWarning;
    try {
        // If the stream parse succeeds, the memory parse must also have succeeded, with the same
        // commands and warning.
        std::vector<TCommand> commands = ParseScript(in, &streamWarning);
        EXPECT_EQ(memoryFault, "");
        EXPECT_EQ(Described(fromMemory), Described(commands));
        EXPECT_EQ(memoryWarning, streamWarning);
        if (warning != nullptr) {
            *warning = streamWarning;
        }
        return commands;
    } catch (const EScriptError& error) {
        EXPECT_EQ(memoryFault, error.what());
        // After checking that both parses failed with the same message, the exception is rethrown
        // so the caller sees the refusal.
        throw;
    }
}

// Key names ignore case, a letter maps to its upper-case code ("z" gives 90), and a single digit
// maps to its character code ("7" gives 55). Two or more digits are a decimal code from 0 to
// 65535, so "07" gives 7. Signs, exponents, unknown names, non-ASCII text and an empty word are
// refused.
TEST(ScriptKeys, NamesLettersDigitsAndCodes)
{
    struct Case {
        const char* Word;
        std::optional<uint16_t> Code;
    };
    const Case cases[] = {
        {"Enter", 13},   {"escape", 27},  {"SPACE", 32},  {"Left", 37},   {"Up", 38},
        {"Right", 39},   {"Down", 40},    {"Alt", 18},    {"Shift", 16},  {"Ctrl", 17},
        {"Z", 90},       {"z", 90},       {"a", 65},      {"7", 55},      {"0", 48},
        {"13", 13},      {"07", 7},       {"255", 255},   {"65535", 65535},
        {"65536", {}},   {"-1", {}},      {"+13", {}},    {"", {}},       {"Enterr", {}},
        {"F1", {}},      {"#", {}},       {"\xc3\xa9", {}}, {"1e3", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseKey(c.Word), c.Code) << '"' << c.Word << '"';
    }
}

// A recording names keys with these words; each must read back as its key.
TEST(ScriptKeys, EveryKeyHasAWordThatReadsBack)
{
    // Codes below 10 are written with two digits ("05", "00") so they are not read as a single
    // digit character; "5" would give 53.
    const std::pair<uint16_t, const char*> words[] = {
        {13, "Enter"}, {18, "Alt"}, {39, "Right"}, {90, "Z"}, {55, "7"}, {123, "123"}, {5, "05"}, {0, "00"},
    };
    for (const auto& [key, word] : words) {
        EXPECT_EQ(KeyWord(key), word);
    }
    // Checks all 65536 codes; ASSERT stops at the first code that does not read back.
    for (int key = 0; key <= 65535; ++key) {
        ASSERT_EQ(ParseKey(KeyWord(static_cast<uint16_t>(key))), key) << KeyWord(static_cast<uint16_t>(key));
    }
}

// Leading and trailing blanks and a CR before the newline are dropped, while spaces inside a file
// name stay. Command words ignore case, and line numbers count comment and blank lines.
TEST(ScriptParse, EveryCommandWithCommentsBlanksAndCrLf)
{
    const std::string in("# a comment\r\n"
                          "\n"
                          "tick\n"
                          "  tick 40  \r\n"
                          "\t# indented comment\n"
                          "paint\n"
                          "paint 3\n"
                          "down Enter alt\n"
                          "DOWN z\n"
                          "up 39\n"
                          "close\n"
                          "dump frame.ppm\n"
                          "shot  my shots/Window 1.PNG  \r\n");
    const std::vector<TCommand> commands = ParseBoth(in);
    struct Expected {
        TCommandKind Kind;
        int Line;
        int64_t Count;
        uint16_t Key;
        bool Alt;
        const char* File;
    };
    // A command without a count has count 1; key, alt and file stay at 0, false and "" unless the
    // command takes them.
    const Expected expected[] = {
        {TCommandKind::Tick, 3, 1, 0, false, ""},
        {TCommandKind::Tick, 4, 40, 0, false, ""},
        {TCommandKind::Paint, 6, 1, 0, false, ""},
        {TCommandKind::Paint, 7, 3, 0, false, ""},
        {TCommandKind::Down, 8, 1, 13, true, ""},
        {TCommandKind::Down, 9, 1, 90, false, ""},
        {TCommandKind::Up, 10, 1, 39, false, ""},
        {TCommandKind::Close, 11, 1, 0, false, ""},
        {TCommandKind::Dump, 12, 1, 0, false, "frame.ppm"},
        {TCommandKind::Shot, 13, 1, 0, false, "my shots/Window 1.PNG"},
    };
    ASSERT_EQ(commands.size(), std::size(expected));
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const TCommand& got = commands[i];
        const Expected& want = expected[i];
        EXPECT_EQ(got.Kind, want.Kind) << i;
        EXPECT_EQ(got.Line, want.Line) << i;
        EXPECT_EQ(got.Count, want.Count) << i;
        EXPECT_EQ(got.Key, want.Key) << i;
        EXPECT_EQ(got.Alt, want.Alt) << i;
        EXPECT_EQ(got.File, want.File) << i;
    }
}

TEST(ScriptParse, EmptyScriptHasNoCommands)
{
    // A script of only a comment and blank or blank-looking lines yields no commands and no fault.
    std::istringstream in("# nothing but a comment\n\n   \n");
    EXPECT_TRUE(ParseScript(in).empty());
}

TEST(ScriptParse, MalformedLinesNameTheirLine)
{
    struct Case {
        const char* Line;
        const char* Fault;  // part of the message
    };
    // Counts must be whole numbers from 1 to 1000000000, and dump and shot names must end in .ppm
    // or .png.
    const Case cases[] = {
        {"jump", "unknown command \"jump\""},
        {"tick 0", "count \"0\""},
        {"tick -1", "count \"-1\""},
        {"tick 1.5", "count \"1.5\""},
        {"tick 1000000001", "count"},
        {"tick 99999999999999999999999", "count"},
        {"paint x", "count \"x\""},
        {"tick 2 3", "at most one count"},
        {"down", "usage: down KEY [alt]"},
        {"down Q alt more", "usage: down KEY [alt]"},
        {"down Foo", "unknown key \"Foo\""},
        {"down Z shift", "expected \"alt\""},
        {"up", "usage: up KEY"},
        {"up Z alt", "usage: up KEY"},
        {"close now", "\"close\" takes nothing"},
        {"dump", "usage: dump FILE"},
        {"shot   ", "usage: shot FILE"},
        {"dump frame.bmp", "must end in .ppm or .png"},
        {"shot frame", "must end in .ppm or .png"},
    };
    for (const Case& c : cases) {
        try {
            ParseBoth(std::string("# first\n\ntick\n") + c.Line + "\ntick\n");
            ADD_FAILURE() << c.Line << ": accepted";
        } catch (const EScriptError& error) {
            EXPECT_EQ(error.Line(), 4) << c.Line;
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("line 4: ", 0), 0U) << message;
            EXPECT_NE(message.find(c.Fault), std::string::npos) << message;
        }
    }
}

// Printable keeps valid UTF-8 such as é and shows control bytes, C1 control pairs and stray bytes
// as upper-case \xHH, one escape per byte.
TEST(ScriptParse, DamagedWordsAreEchoedPrintable)
{
    struct Case {
        const char* Text;
        const char* Shown;
    };
    const Case cases[] = {
        {"plain caf\xc3\xa9", "plain caf\xc3\xa9"},
        {"\x1b[2J", "\\x1B[2J"},
        {"bell\x07 del\x7f", "bell\\x07 del\\x7F"},
        {"csi \xc2\x9b", "csi \\xC2\\x9B"},
        {"lone \xff", "lone \\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Printable(c.Text), c.Shown);
    }
    // A huge word is quoted by its start only.
    const std::string digits(100'000, '7');
    std::istringstream huge("tick " + digits + "\n");
    try {
        ParseScript(huge);
        ADD_FAILURE() << "accepted";
    } catch (const EScriptError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "line 1: count \"" + digits.substr(0, ExcerptLength) + "...\" is not a whole number from 1 to 1000000000");
    }
    // An unknown command made of escape and bell bytes is echoed with them written as \x1B and
    // \x07, so the message carries no raw control bytes.
    std::istringstream in("\x1b]0;owned\x07\n");
    try {
        ParseScript(in);
        ADD_FAILURE() << "accepted";
    } catch (const EScriptError& error) {
        EXPECT_STREQ(error.what(), "line 1: unknown command \"\\x1B]0;owned\\x07\"");
    }
}

// A recording cut off mid-line (a full disk, a killed writer) plays up to its
// last whole line; a bad line anywhere else, or a whole last line, is still
// refused.
TEST(ScriptParse, ALastLineCutOffEndsTheScript)
{
    // A last line without a newline that fails to parse is dropped with a warning, and play stops
    // before it. A whole last line such as "tick 1" still counts. A bad line that ends in a
    // newline, or that is not last, is refused.
    struct Case {
        const char* Text;
        std::size_t Commands;  // played; npos: refused
        const char* Warning;
    };
    constexpr std::size_t Refused = std::string::npos;
    const Case cases[] = {
        {"tick 3\ndown Enter\npa", 2, "line 3: the last line, \"pa\", is cut off and not a command"},
        {"tick 3\ndown Ent", 1, "line 2: the last line, \"down Ent\", is cut off"},
        {"tick 3\ntick 1", 2, ""},
        {"tick 3\npa\n", Refused, ""},
        {"pa\ntick 3", Refused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string warning;
        try {
            const std::vector<TCommand> commands = ParseBoth(c.Text, &warning);
            EXPECT_EQ(commands.size(), c.Commands);
            // Checks only that the warning starts with the expected text.
            EXPECT_EQ(warning.rfind(c.Warning, 0), 0U) << warning;
        } catch (const EScriptError& error) {
            // Reaching here is right only for the cases marked Refused.
            EXPECT_EQ(c.Commands, Refused) << error.what();
        }
    }
}

}  // namespace
}  // namespace ulvaren::replay
