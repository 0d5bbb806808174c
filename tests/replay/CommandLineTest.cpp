// SPDX-License-Identifier: MIT
// The command line: what is refused with exit status 2 and one line, what a
// failed picture write gives, and the executable itself.
#include "ReplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#ifndef _WIN32
#include <sys/wait.h>
#endif

// A cross build runs the executable under its emulator.
#ifndef ULVAREN_RUN_PREFIX
#define ULVAREN_RUN_PREFIX ""
#endif

namespace ulvaren::test {
namespace {

// Counts only newline characters, so "a" gives 0 and "a\nb\n" gives 2; the tests use it to check
// that a message is exactly one newline-ended line.
long LineCount(const std::string& text)
{
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

// Each case runs the replay with its arguments and "tick\n" as input, and must be refused with
// status 2, one line on standard error holding the case's Fault, and nothing on standard output.
TEST(ReplayCommandLine, BadOptionsGiveStatusTwoAndOneLine)
{
    TempDir dir;
    // The temporary folder itself serves as the game folder; "missing" is never created, so it
    // names a path that does not exist.
    const std::string game = dir.Path().string();
    const std::string missing = (dir.Path() / "missing").string();
    const std::string script = (dir.Path() / "s.rep").string();
    const std::string link = (dir.Path() / "link.rep").string();
    const std::string old = (dir.Path() / "old.jsonl").string();
    const std::string out = (dir.Path() / "out.txt").string();
    // The script and the old trace get known contents so that the end of the test can show no
    // refused run wrote over them.
    dir.Write("s.rep", "tick\n");
    dir.Write("old.jsonl", "an old trace\n");
    // A second name for the script: the cases that give the link as an output check that the
    // refusal compares the files, not the spelling of their names.
    fs::create_symlink(script, link);
    struct Case {
        std::vector<std::string> Args;
        // Only a part of the expected line, matched with find, so the cases can leave out paths or
        // wording they do not test.
        std::string Fault;
    };
    const Case cases[] = {
        {{"--bogus", "-"}, "unknown option \"--bogus\""},
        {{"-x", "-"}, "unknown option"},
        {{"--screen", "0x10", "-"}, "--screen"},
        {{"--screen", "10x", "-"}, "--screen"},
        {{"--screen", "9000x100", "-"}, "--screen"},
        {{"--screen", "-5x10", "-"}, "--screen"},
        {{"--screen=axb", "-"}, "--screen"},
        {{"--screen", "640*400", "-"}, "--screen"},
        {{"--trace"}, "--trace wants a value"},
        {{"--level", "0", "-"}, "--level wants a level number from 1 to 255, not \"0\""},
        {{"--level=256", "-"}, "--level wants"},
        {{"--level", "2x", "-"}, "--level wants"},
        {{"--game-dir=", "-"}, "--game-dir wants a value"},
        {{"a.txt", "b.txt"}, "one script only"},
        {{}, "no script"},
        {{"--game-dir", missing, "-"}, "is not a folder"},
        {{"--game-dir", game, "--start-dir", missing, "-"}, "is not a folder"},
        {{"--game-dir", game, missing}, "cannot read the script"},
        {{"--game-dir", game, "--trace", missing + "/t.jsonl", "-"}, "cannot write the trace"},
        {{"--game-dir", game, "--trace", script, script},
         "the trace \"" + script + "\" would write over the script \"" + script + "\""},
        {{"--game-dir", game, "--trace", link, script}, "would write over the script"},
        // No output writes over what the run reads, nor over another output.
        {{"--game-dir", game, "--sounds", script, script},
         "the sound log \"" + script + "\" would write over the script \"" + script + "\""},
        {{"--game-dir", game, "--sounds", link, script}, "would write over the script"},
        {{"--game-dir", game, "--sounds", old, "--compare", old, script},
         "the sound log \"" + old + "\" would write over the trace to compare with \"" + old + "\""},
        {{"--game-dir", game, "--sounds", out, "--trace", out, script},
         "the sound log \"" + out + "\" would write over the trace \"" + out + "\""},
        {{"--game-dir", game, "--sounds", "-", "--trace", "-", script},
         "the sound log and the trace cannot both go to standard output"},
        {{"--game-dir", game, "--compare", game, script}, "\"" + game + "\" is a folder, not a trace to compare with"},
    };
    // The same temporary files serve every case, so one case that wrongly wrote an output would
    // show up in the checks after the loop.
    for (const Case& c : cases) {
        const ReplayOutcome run = RunReplayWith(c.Args, "tick\n");
        EXPECT_EQ(run.Status, 2) << c.Fault;
        EXPECT_EQ(LineCount(run.Err), 1) << run.Err;
        EXPECT_NE(run.Err.find(c.Fault), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
    // A refusal comes before any output is opened: the script and old trace keep their bytes and
    // out.txt, named in one case as both sound log and trace, is never made.
    EXPECT_EQ(ReadWholeFile(script), "tick\n");
    EXPECT_EQ(ReadWholeFile(old), "an old trace\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST(ReplayCommandLine, MalformedScriptPlaysNothing)
{
    TempDir dir;
    const ReplayOutcome run = Replay(dir.Path(), "tick\nclose\ntick twice\n");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "ulvaren-replay: -: line 3: count \"twice\" is not a whole number from 1 to 1000000000\n");
}

TEST(ReplayCommandLine, ARecordingCutOffMidLinePlaysWithAWarning)
{
    TempDir dir;
    // "pa" has no newline after it; the two full lines before it still play and the run ends with
    // status 0 and a warning instead of the parse error a full bad line gets.
    const ReplayOutcome run = Replay(dir.Path(), "tick\ndown Enter\npa");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "ulvaren-replay: warning: -: line 3: the last line, \"pa\", is cut off and not a command; the "
                       "script ends before it\n");
}

TEST(ReplayCommandLine, HelpShowsUsage)
{
    const ReplayOutcome run = RunReplayWith({"--help"});
    EXPECT_EQ(run.Status, 0);
    // rfind starting at 0 can only match at index 0, so this holds just when the output begins
    // with the usage line.
    EXPECT_EQ(run.Out.rfind("Usage: ulvaren-replay", 0), 0U);
    EXPECT_EQ(run.Err, "");
}

// Lines after the game ends are reported once, with a count of the commands left; the picture path
// must never be made, since dump and shot after the end do not run.
TEST(ReplayCommandLine, CommandsAfterTheEndAreNamedOnce)
{
    TempDir dir;
    const std::string picture = (dir.Path() / "a.png").string();
    struct Case {
        std::string Script;
        std::string Err;
    };
    const Case cases[] = {
        {"tick\nclose\n", ""},
        {"tick\nclose\ndump " + picture + "\n",
         "ulvaren-replay: -: line 3: the game had ended; this line was not played\n"},
        {"close\n\n# after\ntick\ndump " + picture + "\nshot " + picture + "\n",
         "ulvaren-replay: -: line 4: the game had ended; this line and the 2 commands after it were not played\n"},
        // A count the end cuts short is not a line left unplayed: without
        // LEVEL1.SF! the game ends on the first of these ticks.
        {"down Enter\ntick 3\n", ""},
    };
    for (const Case& c : cases) {
        const ReplayOutcome run = Replay(dir.Path(), c.Script);
        EXPECT_EQ(run.Status, 0) << c.Script;
        EXPECT_EQ(run.Err, c.Err) << c.Script;
        EXPECT_FALSE(fs::exists(picture));
    }
}

TEST(ReplayCommandLine, PictureThatCannotBeWrittenStopsWithStatusOne)
{
    TempDir dir;
    // Neither "no" nor "such" exists under the folder, so the picture cannot be opened for
    // writing.
    const std::string target = (dir.Path() / "no" / "such" / "frame.png").string();
    const ReplayOutcome run = Replay(dir.Path(), "tick\ndump " + target + "\ntick\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Lines.size(), 2U);
    EXPECT_EQ(LineCount(run.Err), 1) << run.Err;
    EXPECT_NE(run.Err.find(target), std::string::npos) << run.Err;

    // Nor is a picture written over an output of the run, whatever its name.
    const std::string script = (dir.Path() / "s.rep").string();
    const std::string trace = (dir.Path() / "trace.png").string();
    const std::string sounds = (dir.Path() / "sounds.ppm").string();
    dir.Write("sounds.ppm", "an old sound log\n");
    // Each pass rewrites s.rep so its dump names one of the run's two outputs, once a .png name
    // and once a .ppm name, so the refusal does not go by the extension.
    for (const std::string& kept : {trace, sounds}) {
        dir.Write("s.rep", "tick\ndump " + kept + "\n");
        const ReplayOutcome over =
            RunReplayWith({"--game-dir", dir.Path().string(), "--trace", trace, "--sounds", sounds, script});
        EXPECT_EQ(over.Status, 1) << kept;
        EXPECT_NE(over.Err.find("the picture would write over \"" + kept + "\""), std::string::npos) << over.Err;
        // In both passes the old sound log keeps its contents, so a run stopped by the refused
        // picture leaves the --sounds file as it found it.
        EXPECT_EQ(ReadWholeFile(sounds), "an old sound log\n");
    }
}

// On POSIX std::system returns a wait status: WEXITSTATUS takes the code out of a normal exit, and
// a run ended any other way, such as by a signal, gives -1, which no test expects.
int ExitStatus(int systemResult)
{
#ifdef _WIN32
    return systemResult;  // the program's own exit code
#else
    return WIFEXITED(systemResult) ? WEXITSTATUS(systemResult) : -1;
#endif
}

// Single quotes stop the shell from splitting a path at spaces or reading its special characters.
std::string Quote(const fs::path& path)
{
    // Appending, not "'" + string: GCC 12 at -O3 warns falsely of an
    // overlapping copy (-Wrestrict) in the operator+ of a literal and a string.
    std::string quoted = path.string();
    quoted.insert(quoted.begin(), '\'');
    quoted.push_back('\'');
    return quoted;
}

TEST(ReplayExecutable, PlaysAFileAndRefusesABadLine)
{
    TempDir dir;
    const fs::path script = dir.Write("good.replay", std::string("tick 2\npaint\nclose\ntick\n"));
    const fs::path bad = dir.Write("bad.replay", std::string("tick\n\nleap\n"));
    const fs::path trace = dir.Path() / "trace.jsonl";
    const fs::path err = dir.Path() / "err.txt";
    // The run prefix goes in front as it stands; it is empty unless a cross build sets it.
    const std::string exe = ULVAREN_RUN_PREFIX + Quote(ULVAREN_REPLAY_EXE);
    const std::string game = " --game-dir " + Quote(dir.Path());

    // Standard error goes to err.txt, so the game's own warning and the replay's can be compared
    // whole, in the order they were written.
    EXPECT_EQ(ExitStatus(std::system((exe + game + " --trace " + Quote(trace) + " " + Quote(script) + " 2>" +
                                      Quote(err)).c_str())),
              0);
    const std::string lines = ReadWholeFile(trace.string());
    // Five newline-ended lines, and the loop checks that each parses as JSON on its own.
    EXPECT_EQ(LineCount(lines), 5);
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_NO_THROW(ParseJson(line)) << line;
    }
    // The folder has no title picture, and the script goes on after closing.
    EXPECT_EQ(ReadWholeFile(err.string()),
              "ulvaren: title picture VORNACK.PIC not found in " + dir.Path().string() +
                  "; the title shows its texts alone\n"
                  "ulvaren-replay: " + script.string() + ": line 4: the game had ended; this line was not played\n");

    EXPECT_EQ(ExitStatus(std::system((exe + game + " " + Quote(bad) + " 2>" + Quote(err)).c_str())), 2);
    EXPECT_EQ(ReadWholeFile(err.string()), "ulvaren-replay: " + bad.string() + ": line 3: unknown command \"leap\"\n");
}

#ifndef ULVAREN_CAPTURED_TEXT
// Without any font the title texts vanish, and the game says why, once for
// the font name, however many sizes the title asks for.
TEST(ReplayExecutable, AMissingFontIsNamedOnce)
{
    TempDir dir;
    WriteTitlePicture(dir);
    // A fontconfig setup with a cache folder in the temporary folder and no font folders, so no
    // font can be found.
    const fs::path config = dir.Write("fonts.conf", std::string("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                                                                (dir.Path() / "cache").string() +
                                                                "</cachedir></fontconfig>\n"));
    const fs::path script = dir.Write("title.replay", std::string("tick 70\npaint\n"));
    const fs::path err = dir.Path() / "err.txt";
    // The variable set in front of the command reaches only that one run, not this test process.
    const std::string command = "FONTCONFIG_FILE=" + Quote(config) + " " + ULVAREN_RUN_PREFIX +
                                Quote(ULVAREN_REPLAY_EXE) + " --game-dir " + Quote(dir.Path()) + " " + Quote(script) + " 2>" + Quote(err);
    // A missing font is not fatal: the run ends with status 0 and the one warning line below.
    EXPECT_EQ(ExitStatus(std::system(command.c_str())), 0);
    EXPECT_EQ(ReadWholeFile(err.string()),
              "ulvaren: no font for \"Arial\" found through fontconfig; texts in that font are left out\n");
}

#endif

}  // namespace
}  // namespace ulvaren::test
