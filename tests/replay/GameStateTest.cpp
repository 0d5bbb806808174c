// SPDX-License-Identifier: MIT
// Saved games: a game saved anywhere in the bundled solution goes on exactly
// as the uninterrupted one, saving costs no allocation, and a state that
// cannot be trusted is refused with the game left as it was.
#include "AllocationCounter.h"
#include "ReplayFixture.h"
#include "Runner.h"
#include "Trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace ulvaren::test {
namespace {

using replay::TCommand;
using replay::TCommandKind;

std::string StateOf(TForm1& form)
{
    std::vector<uint8_t> state;
    form.SaveState(state);
    return {state.begin(), state.end()};
}

// What the trace shows of the game, the frame among it, and the state's own
// bytes, which hold what the trace leaves out (the banks, the level's
// position).
std::string Snapshot(TForm1& form)
{
    std::string text;
    TForm1Probe probe{form};
    replay::AppendFormState(text, probe);
    return text + StateOf(form);
}

struct TRefusal {
    const char* Name;
    std::function<void(std::vector<uint8_t>&, const TempDir&)> Damage;
    const char* Expected;  // in the message; empty: the state loads
    // Writes over or removes the level file the running game holds open:
    // Windows removes no such file, and writes over it in place, under the
    // game's reading.
    bool TouchesTheOpenLevel = false;
};

void PutU32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

TEST(GameState, ADamagedOrForeignStateOrAChangedFolderIsRefusedAndTheGameGoesOn)
{
    const std::vector<TRefusal> cases = {
        {"intact", [](std::vector<uint8_t>&, const TempDir&) {}, ""},
        {"truncated", [](std::vector<uint8_t>& b, const TempDir&) { b.resize(b.size() - 7); },
         "saved.state: cut short"},
        {"header only", [](std::vector<uint8_t>& b, const TempDir&) { b.resize(12); }, "saved.state: cut short"},
        {"bad magic", [](std::vector<uint8_t>& b, const TempDir&) { b[3] = 'X'; },
         "saved.state: not a saved game"},
        {"bad checksum", [](std::vector<uint8_t>& b, const TempDir&) { b[b.size() / 2] ^= 0x10; },
         "saved.state: damaged: the checksum does not match"},
        {"future version", [](std::vector<uint8_t>& b, const TempDir&) { PutU32(b, 8, 2); },
         "saved.state: saved by format version 2"},
        {"garbage", [](std::vector<uint8_t>& b, const TempDir&) { b.assign(300, 0xA5); },
         "saved.state: not a saved game"},
        {"trailing bytes", [](std::vector<uint8_t>& b, const TempDir&) { b.push_back(0); },
         "saved.state: 1 bytes after the end"},
        {"enemy sprite changed",
         [](std::vector<uint8_t>&, const TempDir& d) { d.Write("SPRITES.NEW/ENEMY.IMG", SolidSprite(20, 24, 41)); },
         "SPRITES.NEW/ENEMY.IMG differs"},
        {"hero sprite changed",
         [](std::vector<uint8_t>&, const TempDir& d) { d.Write("SPRITES.NEW/heroJP.IMG", SolidSprite(21, 24, 15)); },
         "SPRITES.NEW/heroJP.IMG differs"},
        {"tile list changed",
         [](std::vector<uint8_t>&, const TempDir& d) { d.Write("LEVEL1.ITM", std::string("FLOOR.IMG\r\n")); },
         "LEVEL1.ITM differs"},
        {"level changed",
         [](std::vector<uint8_t>&, const TempDir& d) { d.Write("LEVEL1.SF!", ScreenRecord(FloorTiles(2), {})); },
         "LEVEL1.SF! differs", true},
        {"level missing", [](std::vector<uint8_t>&, const TempDir& d) { fs::remove(d.Path() / "LEVEL1.SF!"); },
         "LEVEL1.SF! is missing", true},
        {"level is a folder",
         [](std::vector<uint8_t>&, const TempDir& d) {
             fs::remove(d.Path() / "LEVEL1.SF!");
             d.MakeDir("LEVEL1.SF!");
         },
         "LEVEL1.SF!", true},
    };
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.Name);
#ifdef _WIN32
        if (c.TouchesTheOpenLevel) {
            continue;
        }
#endif
        TempDir dir;
        WritePlayLevel(dir, {{30, 72, 1}, {130, 72, 1}});
        WriteTitlePicture(dir);
        GameHarness h(dir.Path(), {}, HarnessOptions{.WithText = false});
        h.StartGame();
        h.Press(vk::Right, 12);
        std::vector<uint8_t> state;
        h.Form().SaveState(state);
        const std::string saved = StateOf(h.Form());
        // The game moves on, so that a load done halfway would show.
        h.Press(vk::Right, 20);
        h.Press(vk::Space, 3);
        const std::string before = Snapshot(h.Form());
        ASSERT_NE(StateOf(h.Form()), saved);

        c.Damage(state, dir);
        const std::string fault = h.Form().LoadState(state, "saved.state");
        if (c.Expected[0] == '\0') {
            EXPECT_EQ(fault, "");
            EXPECT_TRUE(StateOf(h.Form()) == saved) << "the saved game does not go on";
        } else {
            EXPECT_NE(fault.find(c.Expected), std::string::npos) << fault;
            EXPECT_TRUE(Snapshot(h.Form()) == before) << "the refused load changed the game";
            EXPECT_EQ(h.Form().LoadState({}, "saved.state"), "saved.state: not a saved game of this game");
        }
    }
}

#ifdef ULVAREN_SOLUTION

// One event a command, so that a game can be saved after any of them.
std::vector<TCommand> OneEventEach(const std::vector<TCommand>& commands)
{
    std::vector<TCommand> events;
    for (const TCommand& command : commands) {
        const bool repeated = command.Kind == TCommandKind::Tick || command.Kind == TCommandKind::Paint;
        for (int64_t i = 0; i < (repeated ? command.Count : 1); ++i) {
            events.push_back(command);
            events.back().Count = 1;
        }
    }
    return events;
}

std::vector<std::string> Lines(const std::string& trace)
{
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // Without the event's number, which counts from the start of a run.
        lines.push_back(line.substr(line.find(',')));
    }
    return lines;
}

replay::TRunnerSettings SolutionSettings()
{
    replay::TRunnerSettings settings;
    settings.GameDir = ULVAREN_GAME_DIR;
    settings.WithText = false;
    return settings;
}

// Where the solution is worth saving: the title, the first jump at its
// height, the first enemy dying, the first change of screen and of level.
struct TSavePoints {
    bool Title = false, Jump = false, Dying = false, Screen = false, Level = false;
    int64_t LastPosition = -1;
    int LastLevel = -1;

    bool Wanted(TForm1Probe& p)
    {
        const int64_t position = p.FScenario() ? p.FScenario()->Position() : -1;
        const int level = p.FSceNum();
        const bool screen = position != LastPosition && LastPosition > 0 && level == LastLevel;
        const bool newLevel = level != LastLevel && LastLevel > 0 && p.FState() == TGameState::gsPlaying;
        LastPosition = position;
        LastLevel = p.FState() == TGameState::gsPlaying ? level : -1;
        bool dying = false;
        for (const PEnemy& e : p.FObjEnemy()) {
            dying = dying || (e && e->EDead && e->ECnt > 0 && e->ECnt < 12);
        }
        return Take(Title, p.FState() == TGameState::gsTitle && p.FFadeStep() > 1) ||
               Take(Jump, p.FHeroJump() && p.FVelY() > -1.0 && p.FVelY() < 1.0) || Take(Dying, dying) ||
               Take(Screen, screen) || Take(Level, newLevel);
    }
    static bool Take(bool& done, bool now)
    {
        const bool take = now && !done;
        done = done || now;
        return take;
    }
};

// The solution is played once whole, saving at the points; then it is played
// again in a relay of fresh games, each loading the state the one before it
// saved and playing on to the next point, where its own state must be the
// uninterrupted game's to the byte, and its trace the same on the way.
TEST(GameState, TheSolutionSavedAnywhereGoesOnAsIfUninterrupted)
{
    std::ifstream script(ULVAREN_SOLUTION, std::ios::binary);
    const std::vector<TCommand> events = OneEventEach(replay::ParseScript(script));

    std::ostringstream whole;
    std::vector<std::pair<std::size_t, std::vector<uint8_t>>> saved;
    TSavePoints points;
    {
        replay::TReplayRunner runner(SolutionSettings(), &whole);
        for (std::size_t i = 0; i < events.size() && !runner.Ended(); ++i) {
            runner.Run(events[i]);
            if (runner.Form() == nullptr) {
                break;
            }
            TForm1Probe probe{*runner.Form()};
            // The frame is not kept: it is drawn whole by the next tick.
            const bool tickNext = i + 1 < events.size() && events[i + 1].Kind == TCommandKind::Tick;
            if (tickNext && (points.Wanted(probe) || i % 397 == 396)) {
                saved.emplace_back(i + 1, std::vector<uint8_t>{});
                runner.Form()->SaveState(saved.back().second);
            }
        }
    }
    EXPECT_TRUE(points.Title && points.Jump && points.Dying && points.Screen && points.Level);
    ASSERT_GT(saved.size(), 10U);
    const std::vector<std::string> expected = Lines(whole.str());

    std::vector<uint8_t> state = saved.front().second;
    for (std::size_t k = 0; k < saved.size(); ++k) {
        const std::size_t from = saved[k].first;
        const std::size_t to = k + 1 < saved.size() ? saved[k + 1].first : events.size();
        SCOPED_TRACE("loaded after event " + std::to_string(from));
        std::ostringstream trace;
        replay::TReplayRunner runner(SolutionSettings(), &trace);
        runner.Start();
        ASSERT_EQ(runner.Form()->LoadState(state, "state"), "");
        for (std::size_t i = from; i < to && !runner.Ended(); ++i) {
            runner.Run(events[i]);
        }
        std::vector<std::string> after = Lines(trace.str());
        after.erase(after.begin());  // the fresh game's start
        // The uninterrupted trace's first line is its own start.
        const auto begin = expected.begin() + 1 + static_cast<std::ptrdiff_t>(from);
        const std::vector<std::string> rest(begin, begin + static_cast<std::ptrdiff_t>(after.size()));
        for (std::size_t i = 0; i < after.size(); ++i) {
            ASSERT_EQ(after[i], rest[i]) << "event " << from + 1 + i;
        }
        if (k + 1 < saved.size()) {
            runner.Form()->SaveState(state);
            ASSERT_TRUE(state == saved[k + 1].second) << "saved again after event " << to;
        } else {
            EXPECT_EQ(from + after.size() + 1, expected.size()) << "the game ended elsewhere";
        }
    }
}

// A game that saves every tick, as a rewind does, allocates nothing for it
// once its buffer has held one state. The size and the times are recorded
// for whoever weighs a ring of states.
TEST(GameState, SavingAllocatesNothingOnceTheBufferHasRoom)
{
    std::ifstream script(ULVAREN_SOLUTION, std::ios::binary);
    const std::vector<TCommand> events = OneEventEach(replay::ParseScript(script));
    replay::TReplayRunner runner(SolutionSettings(), nullptr);
    for (std::size_t i = 0; i < events.size() / 2; ++i) {
        runner.Run(events[i]);
    }
    ASSERT_FALSE(runner.Ended());
    TForm1& form = *runner.Form();
    ASSERT_EQ(TForm1Probe{form}.FState(), TGameState::gsPlaying);
    std::vector<uint8_t> state;
    form.SaveState(state);

    constexpr int Rounds = 200;
    using Clock = std::chrono::steady_clock;
    const int64_t before = replay::AllocationCount();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < Rounds; ++i) {
        form.SaveState(state);
    }
    const Clock::time_point saved = Clock::now();
    EXPECT_EQ(replay::AllocationCount() - before, 0);
    for (int i = 0; i < Rounds / 10; ++i) {
        ASSERT_EQ(form.LoadState(state, "state"), "");
    }
    const Clock::time_point loaded = Clock::now();
    const auto micros = [](Clock::duration d, int n) {
        return std::chrono::duration_cast<std::chrono::microseconds>(d).count() / n;
    };
    RecordProperty("state_bytes", static_cast<int>(state.size()));
    RecordProperty("save_us", static_cast<int>(micros(saved - start, Rounds)));
    RecordProperty("load_us", static_cast<int>(micros(loaded - saved, Rounds / 10)));
}

#endif

}  // namespace
}  // namespace ulvaren::test
