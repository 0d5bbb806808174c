// SPDX-License-Identifier: MIT
// The game's command line: what each option sets, and the answer to a bad one.
#include "app/GameOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace ulvaren {
namespace {

// Takes the arguments by value so each test can pass a braced list; the views point at string
// literals, which outlive the parse.
TGameCommand Parse(std::vector<std::string_view> args)
{
    return ParseGameOptions(args);
}

// An empty command line runs the game, and every option that can be given reads false, meaning not
// set.
TEST(GameOptions, NoArgumentsKeepEveryDefault)
{
    const TGameCommand command = Parse({});
    EXPECT_EQ(command.Action, TGameAction::Run);
    EXPECT_FALSE(command.Options.Scale);
    EXPECT_FALSE(command.Options.IntegerScale);
    EXPECT_FALSE(command.Options.Fullscreen);
    EXPECT_FALSE(command.Options.Level);
    EXPECT_FALSE(command.Options.Record);
    EXPECT_FALSE(command.Options.Play);
}

// A value may follow its option as the next argument or come after an equals sign, options with
// and without values mix in any order, and a value keeps its spaces.
TEST(GameOptions, ValuesInBothSpellings)
{
    const TGameCommand command =
        Parse({"--scale", "3", "--level=12", "--record", "run.rep", "--integer-scale", "--fullscreen"});
    // ASSERT so that a failed parse stops here and prints its error, rather than running the
    // option checks that follow.
    ASSERT_EQ(command.Action, TGameAction::Run) << command.Error;
    EXPECT_EQ(command.Options.Scale, 3);
    EXPECT_EQ(command.Options.Level, 12);
    EXPECT_EQ(command.Options.Record, "run.rep");
    EXPECT_TRUE(command.Options.IntegerScale);
    EXPECT_TRUE(command.Options.Fullscreen);
    EXPECT_EQ(Parse({"--play=a b.rep"}).Options.Play, "a b.rep");
    EXPECT_EQ(Parse({"--game-dir", "my level"}).Options.GameDir, "my level");
}

TEST(GameOptions, BadCommandLinesAreUsageErrorsNamingTheFault)
{
    struct Case {
        std::vector<std::string_view> Args;
        std::string_view Fault;
    };
    // Each fault is a substring of the error. A bare value and an empty one both count as missing,
    // the values just past each end of a range are refused, as is a value far beyond 32 bits, and
    // a flag given a value is unknown. The last case puts a control byte in an option and expects
    // it written back as the four characters \x1b.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"game"}, "unexpected argument \"game\""},
        {{"--scale"}, "--scale wants a value"},
        {{"--scale="}, "--scale wants a value"},
        {{"--scale", "0"}, "from 1 to 8, not \"0\""},
        {{"--scale", "9"}, "from 1 to 8, not \"9\""},
        {{"--scale", "2x"}, "not \"2x\""},
        {{"--scale", "-2"}, "not \"-2\""},
        {{"--level", "0"}, "from 1 to 255, not \"0\""},
        {{"--level", "256"}, "from 1 to 255, not \"256\""},
        {{"--level", "99999999999"}, "not \"99999999999\""},
        {{"--record", "a", "--play", "b"}, "cannot be used together"},
        {{"--fullscreen=yes"}, "unknown option"},
        {{"--game-dir"}, "--game-dir wants a value"},
        {{"--game-dir="}, "--game-dir wants a value"},
        {{"--\x1b[2J"}, "unknown option \"--\\x1b[2J\""},
    };
    for (const Case& c : cases) {
        const TGameCommand command = Parse(c.Args);
        EXPECT_EQ(command.Action, TGameAction::UsageError) << c.Fault;
        EXPECT_NE(command.Error.find(c.Fault), std::string::npos) << command.Error;
        // Every usage error gets the same reply: the usage text on standard error, with exit
        // status 2.
        const TGameReply reply = ReplyTo(command);
        EXPECT_TRUE(reply.ToStderr);
        EXPECT_EQ(reply.ExitStatus, 2);
        EXPECT_NE(reply.Text.find("Usage: ulvaren"), std::string::npos);
    }
}

TEST(GameOptions, HelpAndVersionPrintOnStandardOutputAndSucceed)
{
    const TGameReply help = ReplyTo(Parse({"--scale", "3", "--help"}));
    EXPECT_FALSE(help.ToStderr);
    EXPECT_EQ(help.ExitStatus, 0);
    EXPECT_TRUE(help.Text.starts_with("Usage: ulvaren"));
    EXPECT_NE(help.Text.find("--game-dir DIR"), std::string::npos);
    const TGameReply version = ReplyTo(Parse({"--version"}));
    EXPECT_FALSE(version.ToStderr);
    EXPECT_EQ(version.ExitStatus, 0);
    EXPECT_TRUE(version.Text.starts_with("ulvaren "));
    // Help wins over version whichever comes first, just as it wins after --scale in the first
    // reply.
    EXPECT_EQ(Parse({"--version", "--help"}).Action, TGameAction::Help);
    // The controls and the settings file are told where the options are.
    for (const std::string_view told : {"Pause or P", "Alt+Return", "F12", "pad: A", "settings.ini"}) {
        EXPECT_NE(help.Text.find(told), std::string::npos) << told;
    }
}

// --write-settings still parses the options after it. Help overrides it, and one bad option turns
// the whole command into a usage error.
TEST(GameOptions, WriteSettingsKeepsTheOptionsGivenWithIt)
{
    const TGameCommand command = Parse({"--write-settings", "--scale", "3"});
    EXPECT_EQ(command.Action, TGameAction::WriteSettings);
    EXPECT_EQ(command.Options.Scale, 3);
    EXPECT_EQ(Parse({"--write-settings", "--help"}).Action, TGameAction::Help);
    EXPECT_EQ(Parse({"--write-settings", "--bogus"}).Action, TGameAction::UsageError);
}

}  // namespace
}  // namespace ulvaren
