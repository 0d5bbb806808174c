// SPDX-License-Identifier: MIT
// With the trace off the runner adds no allocation to an event: it can drive
// the game at full speed.
#include "AllocationCounter.h"
#include "ReplayFixture.h"
#include "Runner.h"

#include <gtest/gtest.h>

#include <functional>

namespace ulvaren::test {
namespace {

using replay::TCommand;
using replay::TCommandKind;

// Key matters only to Down and Up; Count is how many times a Tick or Paint repeats.
TCommand Command(TCommandKind kind, int64_t count = 1, uint16_t key = 0)
{
    TCommand command;
    command.Kind = kind;
    command.Count = count;
    command.Key = key;
    return command;
}

TEST(ReplayAllocation, EventsWithoutTraceAllocateNothing)
{
    TempDir dir;
    WritePlayLevel(dir, {{30, 72, 1}, {80, 72, 1}, {130, 72, 1}, {180, 72, 1}, {230, 72, 1}});
    WriteTitlePicture(dir);
    replay::TRunnerSettings settings;
    settings.GameDir = dir.Path();
    settings.WithText = false;
    replay::TReplayRunner runner(settings, nullptr);
    // Start, two ticks and a paint run before any count is taken, so allocations made once at
    // startup are not measured.
    runner.Start();
    runner.Run(Command(TCommandKind::Tick, 2));
    runner.Run(Command(TCommandKind::Paint));

    // The std::function for each lambda is built before `before` is read, so any allocation it
    // needs is not counted against the runner.
    const auto during = [](const std::function<void()>& work) {
        const int64_t before = replay::AllocationCount();
        work();
        return replay::AllocationCount() - before;
    };
    EXPECT_EQ(during([&] { runner.Run(Command(TCommandKind::Tick, 50)); }), 0) << "title";
    EXPECT_EQ(during([&] { runner.Run(Command(TCommandKind::Paint, 3)); }), 0) << "title";

    // Pressing and releasing Return with ticks between leaves the title for play; these steps are
    // not measured.
    runner.Run(Command(TCommandKind::Down, 1, vk::Return));
    runner.Run(Command(TCommandKind::Tick));
    runner.Run(Command(TCommandKind::Up, 1, vk::Return));
    runner.Run(Command(TCommandKind::Tick, 2));
    EXPECT_EQ(during([&] {
                  runner.Run(Command(TCommandKind::Tick, 100));
                  runner.Run(Command(TCommandKind::Down, 1, vk::Left));
                  runner.Run(Command(TCommandKind::Tick, 10));
                  runner.Run(Command(TCommandKind::Up, 1, vk::Left));
                  runner.Run(Command(TCommandKind::Paint, 3));
              }),
              0)
        << "play";
    // Checks that the game was still running, so the measured events were played in a live game.
    ASSERT_FALSE(runner.Ended());
}

}  // namespace
}  // namespace ulvaren::test
