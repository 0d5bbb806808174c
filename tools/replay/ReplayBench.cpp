// SPDX-License-Identifier: MIT
// How fast the runner drives the game: ticks of play on a screen with five
// live enemies, the trace off; and what composing one frame costs beside one
// copy of the frame buffer, the yardstick it should stay close to. The game folder is made here, from plain
// single-colour sprites, so the figure does not depend on any art.
#include "AllocationCounter.h"
#include "Runner.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace ulvaren;
using namespace ulvaren::replay;

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Text(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A sprite file of w by h pixels of one palette index.
std::vector<uint8_t> SolidSprite(uint16_t w, uint16_t h, uint8_t index)
{
    const auto rw = static_cast<uint16_t>(w - 1);
    const auto rh = static_cast<uint16_t>(h - 1);
    std::vector<uint8_t> bytes(4 + static_cast<std::size_t>(w) * h, index);
    bytes[0] = static_cast<uint8_t>(rw & 0xFF);
    bytes[1] = static_cast<uint8_t>(rw >> 8);
    bytes[2] = static_cast<uint8_t>(rh & 0xFF);
    bytes[3] = static_cast<uint8_t>(rh >> 8);
    return bytes;
}

// One level of one screen: a floor for the hero, and above it a ledge across
// the whole screen on which five enemies patrol out of the hero's reach.
class BenchGame {
public:
    BenchGame()
    {
        std::random_device random;
        FDir = fs::temp_directory_path() / ("ulvaren-bench-" + std::to_string(random()));
        fs::create_directories(FDir / "SPRITES.NEW");
        for (const char* name : HSprFiles) {
            WriteFile(FDir / "SPRITES.NEW" / name, SolidSprite(20, 24, 15));
        }
        WriteFile(FDir / "SPRITES.NEW" / "ENEMY.IMG", SolidSprite(20, 24, 40));
        WriteFile(FDir / "SPRITES.NEW" / "TILE.IMG", SolidSprite(31, 24, 6));
        std::string enemies;
        for (int frame = 0; frame < 32; ++frame) {
            enemies += "ENEMY.IMG\r\n";
        }
        WriteFile(FDir / "LEVEL1.STF", Text(enemies));
        WriteFile(FDir / "LEVEL1.ITM", Text("TILE.IMG\r\n"));

        std::vector<uint8_t> screen(80, 0);
        for (int column = 0; column < 10; ++column) {
            screen[static_cast<std::size_t>(40 + column)] = 1;  // the ledge
            screen[static_cast<std::size_t>(70 + column)] = 1;  // the floor
        }
        screen.push_back(5);
        for (const uint16_t x : {30, 80, 130, 180, 230}) {
            const uint16_t y = 72;
            screen.insert(screen.end(), {static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(x >> 8),
                                         static_cast<uint8_t>(y & 0xFF), static_cast<uint8_t>(y >> 8), 1});
        }
        WriteFile(FDir / "LEVEL1.SF!", screen);
    }
    ~BenchGame()
    {
        std::error_code ignored;
        fs::remove_all(FDir, ignored);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    [[nodiscard]] const fs::path& Dir() const { return FDir; }

private:
    fs::path FDir;
};

TCommand Command(TCommandKind kind, uint16_t key = 0)
{
    TCommand command;
    command.Kind = kind;
    command.Key = key;
    return command;
}

TRunnerSettings SettingsFor(const BenchGame& game)
{
    TRunnerSettings settings;
    settings.GameDir = game.Dir();
    return settings;
}

// The bench level with the game started on it, the trace off.
struct StartedGame {
    StartedGame() : Runner(SettingsFor(Game), nullptr)
    {
        Runner.Start();
        Runner.Run(Command(TCommandKind::Down, vk::Return));
        Runner.Run(Command(TCommandKind::Tick));
        Runner.Run(Command(TCommandKind::Up, vk::Return));
    }

    const BenchGame Game;
    TReplayRunner Runner;
};

void PlayTicks(benchmark::State& state)
{
    StartedGame started;
    TReplayRunner& runner = started.Runner;
    const TCommand tick = Command(TCommandKind::Tick);

    const int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        runner.Run(tick);
    }
    const int64_t allocations = AllocationCount() - allocationsBefore;

    if (runner.Ended()) {
        state.SkipWithError("the game ended during the benchmark");
        return;
    }
    TForm1Probe probe{*runner.Form()};
    int live = 0;
    for (const PEnemy& enemy : probe.FObjEnemy()) {
        live += enemy && !enemy->EDead ? 1 : 0;
    }
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/tick"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["live enemies"] = live;
}
BENCHMARK(PlayTicks)->Unit(benchmark::kMicrosecond);

// One frame of play: background copy, five enemies, the hero, the present.
void ComposeFrame(benchmark::State& state)
{
    StartedGame started;
    TForm1Probe probe{*started.Runner.Form()};
    for (auto _ : state) {
        probe.RenderFrame();
    }
}
BENCHMARK(ComposeFrame)->Unit(benchmark::kMicrosecond);

// The yardstick: the frame buffer copied once.
void CopyFrameBuffer(benchmark::State& state)
{
    TBitmap from(GW, GH);
    TBitmap to(GW, GH);
    for (auto _ : state) {
        to.Canvas().Draw(0, 0, from);
        benchmark::DoNotOptimize(to.ScanLine(0));
    }
}
BENCHMARK(CopyFrameBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
