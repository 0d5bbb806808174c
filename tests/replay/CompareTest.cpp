// SPDX-License-Identifier: MIT
// Comparing a run with an earlier trace: the first event that differs, named
// by script line and tick with each value that differs, and the place where
// the play itself goes astray when only the tiles differed before it.
#include "ReplayFixture.h"
#include "TraceCompare.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ulvaren::test {
namespace {

using replay::TTraceComparison;

TTraceComparison Compare(const std::string& before, const std::string& after)
{
    std::istringstream oldTrace(before);
    std::istringstream newTrace(after);
    return replay::CompareTraces(oldTrace, "old.jsonl", newTrace);
}

std::string Event(int i, const char* ev, int line, const std::string& state)
{
    return "{\"i\":" + std::to_string(i) + ",\"ev\":\"" + ev + "\",\"line\":" + std::to_string(line) + "," + state +
           "}\n";
}

const std::string Hero = R"("FX":20,"enemies":[{"slot":1,"EX":100},{"slot":2,"EX":200}],"field":[0,0,5],"fbuf":"aa")";

TEST(TraceCompare, FirstDifferenceByLineTickAndValue)
{
    const std::string old = Event(1, "create", 0, Hero) + Event(2, "tick", 3, Hero) + Event(3, "down", 4, Hero) +
                            Event(4, "tick", 5, Hero);
    const auto with = [](std::string from, const std::string& what, const std::string& by) {
        from.replace(from.find(what), what.size(), by);
        return from;
    };
    struct Case {
        std::string New;
        int Line;
        int64_t Tick;
        std::vector<std::string> Fields;
        bool InPlay;
    };
    const std::string moved = with(Hero, "\"FX\":20", "\"FX\":18");
    const std::string gone = with(Hero, R"(,{"slot":2,"EX":200})", "");
    const std::string tiled = with(Hero, "[0,0,5]", "[0,3,5]");
    const Case cases[] = {
        {Event(1, "create", 0, Hero) + Event(2, "tick", 3, Hero) + Event(3, "down", 4, moved) +
             Event(4, "tick", 5, moved),
         4, 1, {"FX 20 -> 18"}, true},
        // The second enemy keeps its name when the first is the one gone.
        {Event(1, "create", 0, Hero) + Event(2, "tick", 3, Hero) + Event(3, "down", 4, Hero) +
             Event(4, "tick", 5, gone),
         5, 2, {"enemies[slot 2].slot 2 -> (none)", "enemies[slot 2].EX 200 -> (none)"}, true},
        // An edited script: the same events on other lines are the same run.
        {Event(1, "create", 0, Hero) + Event(2, "tick", 7, Hero) + Event(3, "down", 9, Hero) +
             Event(4, "tick", 12, Hero),
         0, 0, {}, false},
        {Event(1, "create", 0, Hero) + Event(2, "tick", 3, tiled) + Event(3, "down", 4, tiled) +
             Event(4, "up", 5, tiled),
         3, 1, {"field[row 0, column 1] 0 -> 3"}, true},
    };
    for (const Case& c : cases) {
        const TTraceComparison result = Compare(old, c.New);
        if (c.Fields.empty()) {
            EXPECT_TRUE(result.Same()) << replay::DescribeComparison(result, "old.jsonl");
            continue;
        }
        ASSERT_TRUE(result.First) << c.New;
        EXPECT_EQ(result.First->Line, c.Line);
        EXPECT_EQ(result.First->Tick, c.Tick);
        EXPECT_EQ(result.First->Fields, c.Fields);
        EXPECT_EQ(result.FirstInPlay.has_value(), c.InPlay);
    }
    // The tiles differ from the first tick; the play only where the last
    // event is an up instead of a tick.
    const TTraceComparison tiles = Compare(old, cases[3].New);
    ASSERT_TRUE(tiles.FirstInPlay);
    EXPECT_EQ(tiles.FirstInPlay->Line, 5);
    EXPECT_EQ(tiles.FirstInPlay->Fields, std::vector<std::string>{"ev \"tick\" -> \"up\""});
    const std::string report = replay::DescribeComparison(tiles, "old.jsonl");
    EXPECT_EQ(report, "first difference from old.jsonl: line 3, tick 1 (event 2, tick)\n"
                      "  field[row 0, column 1] 0 -> 3\n"
                      "the play itself first differs at line 5, tick 1 (event 4, up)\n"
                      "  ev \"tick\" -> \"up\"\n");
}

TEST(TraceCompare, RunsOfDifferentLengthsAndLinesThatAreNoTrace)
{
    const std::string one = Event(1, "create", 0, Hero);
    const TTraceComparison shorter = Compare(one + Event(2, "tick", 1, Hero), one);
    EXPECT_FALSE(shorter.Same());
    EXPECT_FALSE(shorter.First);
    EXPECT_EQ(replay::DescribeComparison(shorter, "old.jsonl"), "the run has 1 events, old.jsonl 2\n");

    const std::vector<std::string> bad = {"{\"i\":1,", "{\"i\":1}x", "[1]", "{\"a\":\"b}",
                                          "{\"a\":" + std::string(40, '[') + "1" + std::string(40, ']') + "}"};
    for (const std::string& line : bad) {
        try {
            Compare(one + line + "\n", one + one);
            ADD_FAILURE() << line;
        } catch (const replay::ETraceError& error) {
            EXPECT_NE(std::string(error.what()).find("old.jsonl: line 2 is not a trace line"), std::string::npos)
                << error.what();
        }
    }
}

// The level maker's loop: a trace of a run, one tile changed in the hero's
// way, and the comparison finds the tick he is stopped at, with the exit
// status saying that the runs differ.
TEST(ReplayCompare, OneTileChangedStopsTheHeroAtTheExpectedTick)
{
    TempDir game;
    WritePlayLevel(game, {});
    const std::string script = "down Enter\ntick\nup Enter\ndown Right\ntick 90\nup Right\n";
    game.Write("run.rep", script);
    const std::string run = (game.Path() / "run.rep").string();
    const std::string oldTrace = (game.Path() / "old.jsonl").string();
    const std::vector<std::string> options{"--game-dir", game.Path().string()};
    const auto args = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = options;
        all.insert(all.end(), extra.begin(), extra.end());
        all.push_back(run);
        return all;
    };
    ASSERT_EQ(RunReplayWith(args({"--trace", oldTrace})).Status, 0);
    const ReplayOutcome same = RunReplayWith(args({"--compare", oldTrace}));
    EXPECT_EQ(same.Status, 0) << same.Err;
    EXPECT_EQ(same.Out, "the run agrees with " + oldTrace + " in all 96 events\n");

    // A block standing on the floor in column 3, whose left edge the walk's
    // probe 10 pixels ahead (rounded to the nearest column edge) meets at
    // x 68: the hero, from x 20 one pixel a tick from the run's second tick,
    // stays at 68 where he reached 69 before, on the run's 50th tick.
    std::vector<uint8_t> tiles = PlayLevelTiles();
    tiles[6 * 10 + 3] = 2;
    game.Write("LEVEL1.SF!", ScreenRecord(tiles, {}));
    const ReplayOutcome changed = RunReplayWith(args({"--compare", oldTrace}));
    EXPECT_EQ(changed.Status, 1) << changed.Err;
    EXPECT_EQ(changed.Out, "first difference from " + oldTrace +
                               ": line 2, tick 1 (event 3, tick)\n"
                               "  field[row 6, column 3] 0 -> 2\n"
                               "the play itself first differs at line 5, tick 50 (event 54, tick)\n"
                               "  FX 69 -> 68\n"
                               "  FLastX 69 -> 68\n"
                               "  FCurImg 2 -> 1\n");

    const ReplayOutcome noTrace = RunReplayWith(args({"--compare", run}));
    EXPECT_EQ(noTrace.Status, 2);
    EXPECT_NE(noTrace.Err.find(run + ": line 1 is not a trace line"), std::string::npos) << noTrace.Err;
    const ReplayOutcome missing = RunReplayWith(args({"--compare", oldTrace + ".gone"}));
    EXPECT_EQ(missing.Status, 2);
    EXPECT_NE(missing.Err.find("cannot read the trace"), std::string::npos) << missing.Err;
}

// A trace that cannot be written is no verdict on the runs, and a trace
// written over its reference leaves it whole when the disk fills up.
TEST(ReplayCompare, ATraceThatCannotBeWrittenIsAnErrorAndTheOldOneStaysWhole)
{
    TempDir game;
    WritePlayLevel(game, {});
    game.Write("run.rep", "down Enter\ntick\nup Enter\ntick 30\n");
    const std::string run = (game.Path() / "run.rep").string();
    const std::string ref = (game.Path() / "ref.jsonl").string();
    const std::string dir = game.Path().string();
    ASSERT_EQ(RunReplayWith({"--game-dir", dir, "--trace", ref, run}).Status, 0);
    const std::string before = ReadWholeFile(ref);
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        bool DiskFull;
        int Status;
        std::string Fault;
    };
    const Case cases[] = {
#ifndef _WIN32
        {"compared, to a full device", {"--compare", ref, "--trace", "/dev/full"}, false, 2,
         "the trace: /dev/full: cannot be written in full"},
#endif
        {"compared, over the reference", {"--compare", ref, "--trace", ref}, true, 2,
         "the trace: " + ref + ": cannot be written in full"},
        {"not compared", {"--trace", ref}, true, 1, "the trace \"" + ref + "\" could not be written in full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args{"--game-dir", dir};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        args.push_back(run);
        ReplayOutcome outcome;
        {
            const FileSizeLimit full(c.DiskFull ? before.size() / 2 : before.size() * 4);
            if (c.DiskFull && !full.Limited()) {
                GTEST_SKIP() << "no file-size limit here";
            }
            outcome = RunReplayWith(args);
        }
        EXPECT_EQ(outcome.Status, c.Status) << outcome.Err;
        EXPECT_NE(outcome.Err.find(c.Fault), std::string::npos) << outcome.Err;
        EXPECT_EQ(ReadWholeFile(ref), before);
        for (const fs::directory_entry& entry : fs::directory_iterator(game.Path())) {
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
        }
    }
    // Room enough, the trace replaces its reference, which it agrees with.
    const ReplayOutcome replaced = RunReplayWith({"--game-dir", dir, "--compare", ref, "--trace", ref, run});
    EXPECT_EQ(replaced.Status, 0) << replaced.Err;
    EXPECT_EQ(ReadWholeFile(ref), before);
}

}  // namespace
}  // namespace ulvaren::test
