// SPDX-License-Identifier: MIT
// The game's own form on the windowed backend, with its tick wrapped: before a
// tick the script's keys for it are handed to the form, as if they had come
// from the keyboard just then; after it the time is noted and the phase moves
// on. Nothing else of the game is touched.
#include "GamePacing.h"

#include "GameMain.h"
#include "MallocCounter.h"
#include "ProcessMeasures.h"
#include "Script.h"
#include "ScriptSource.h"

#include "platform/Application.h"
#include "platform/sdl/SdlHost.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace ulvaren::bench {

namespace {

// The timer period that tick spreads are judged against, and from which each phase's reserve is
// sized.
constexpr uint32_t IntervalMs = 30;
// The title's fade takes 64 ticks; full screen has settled long before.
constexpr int SettleTicks = 80;

// Only differences are used, so the steady clock's epoch does not matter.
int64_t NowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Phases advance only forward, in this order, and only from AfterTick.
enum class Phase { Settling, Title, Play, Done };

// What one phase cost.
struct PhaseFigures {
    // StartUs and EndUs are tick arrival times, not the times the handlers returned.
    int64_t StartUs = 0;
    int64_t EndUs = 0;
    double CpuStart = 0;
    double CpuEnd = 0;
    // Drawn and Skipped are counted by Presented while this phase is current.
    int Drawn = 0;
    int Skipped = 0;
    std::vector<int64_t> TickMicros;
    AllocationCount Allocations;

    [[nodiscard]] double Seconds() const { return static_cast<double>(EndUs - StartUs) / 1e6; }
    [[nodiscard]] double CpuPercent() const
    {
        // Processor seconds over wall seconds: 0.5 s of CPU over a 10 s phase gives 5 %; a phase
        // of no length reports 0 rather than dividing by zero.
        return Seconds() > 0 ? (CpuEnd - CpuStart) / Seconds() * 100.0 : 0.0;
    }
};

// Wraps each timer tick of the game's form. It feeds script keys before the tick and times the
// tick after it, moving from settling to title to play to done.
class GameDriver {
public:
    GameDriver(const GameOptions& options, std::unique_ptr<replay::TCommandSource> script)
        : FOptions(options), FScript(std::move(script))
    {
        // About twice the expected tick count plus slack, so push_back never reallocates while
        // allocations are being counted; for 10 s that is 10 * 1000 / 30 * 2 = 666, plus 64,
        // giving 730.
        const auto capacity = [](double seconds) { return static_cast<std::size_t>(seconds * 1000 / IntervalMs * 2) + 64; };
        FTitle.TickMicros.reserve(capacity(options.TitleSeconds));
        FPlay.TickMicros.reserve(capacity(options.PlaySeconds));
        // Primes the first command; FCommand is valid only while FHaveCommand is true.
        FHaveCommand = FScript->Next(FCommand);
    }

    void Presented(bool drawn)
    {
        // A negative value marks that no frame has been drawn yet, so only the first drawn frame
        // is timed.
        if (drawn && FFirstFrameMs < 0) {
            FFirstFrameMs = MillisecondsSinceProcessStart();
            FFirstFrameCpuMs = CpuSeconds() * 1e3;
        }
        // Presents during settling and after the end fall in no phase and are not counted.
        PhaseFigures* figures = Current();
        if (figures != nullptr) {
            ++(drawn ? figures->Drawn : figures->Skipped);
        }
    }

    void BeforeTick(TForm1& form)
    {
        FTickStartUs = NowMicros();
        ++FTicks;
        // Sends Alt+Return once on the very first tick, so full screen has settled well before
        // SettleTicks.
        if (FTicks == 1 && FOptions.Fullscreen) {
            Press(form, vk::Return, TShiftState{false, false, true});
        }
        if (FPhase == Phase::Play) {
            PlayScript(form);
        }
    }

    void AfterTick(TApplication& application)
    {
        // A tick is timed from when it came, not from when its handler returned.
        const int64_t now = FTickStartUs;
        switch (FPhase) {
        case Phase::Settling:
            // FTicks counts from the first tick of the run, so the title phase starts on tick 80.
            if (FTicks >= SettleTicks) {
                Begin(FTitle, Phase::Title, now);
            }
            break;
        case Phase::Title:
            // Begin has already recorded the phase's start time as its first entry.
            FTitle.TickMicros.push_back(now);
            // The same tick time ends the title and starts play, so there is no gap between the
            // two phases.
            if (static_cast<double>(now - FTitle.StartUs) >= FOptions.TitleSeconds * 1e6) {
                End(FTitle, now);
                Begin(FPlay, Phase::Play, now);
            }
            break;
        case Phase::Play:
            FPlay.TickMicros.push_back(now);
            // Play ends when its time is up, or when the script has run out and its last wait has
            // been counted down.
            if (static_cast<double>(now - FPlay.StartUs) >= FOptions.PlaySeconds * 1e6 ||
                (!FHaveCommand && FWait == 0)) {
                End(FPlay, now);
                FPhase = Phase::Done;
                // Terminate makes application.Run in RunGame return, after which Report reads the
                // figures.
                application.Terminate();
            }
            break;
        case Phase::Done:
            break;
        }
    }

    int Report(const std::string& path, int clientW, int clientH) const;

private:
    PhaseFigures* Current()
    {
        switch (FPhase) {
        case Phase::Title:
            return &FTitle;
        case Phase::Play:
            return &FPlay;
        default:
            return nullptr;
        }
    }

    // StartCountingAllocations zeroes the counters, so each phase reports only its own
    // allocations.
    void Begin(PhaseFigures& figures, Phase phase, int64_t now)
    {
        FPhase = phase;
        figures.StartUs = now;
        figures.CpuStart = CpuSeconds();
        figures.TickMicros.push_back(now);
        StartCountingAllocations();
    }

    void End(PhaseFigures& figures, int64_t now)
    {
        // Counting stops before anything else is done here.
        figures.Allocations = StopCountingAllocations();
        figures.EndUs = now;
        figures.CpuEnd = CpuSeconds();
    }

    static void Press(TForm1& form, uint16_t key, TShiftState shift)
    {
        // Each call gets its own copy because the handlers take the key by reference and may
        // rewrite it.
        uint16_t down = key;
        form.DoKeyDown(down, shift);
        uint16_t up = key;
        form.DoKeyUp(up, shift);
    }

    // The script's events up to its next wait, which this tick then counts down.
    void PlayScript(TForm1& form)
    {
        // A reference to FCommand, so it sees each command that Next writes there.
        const replay::TCommand& command = FCommand;
        // Runs commands until a Tick sets a wait or the script ends. For Down, Up, Tick 3, both
        // keys arrive on this tick and FWait becomes 3, then 2 after this tick's decrement; the
        // next two ticks bring it to 0, and the tick after that reads on.
        while (FWait == 0 && FHaveCommand) {
            uint16_t key = command.Key;
            switch (command.Kind) {
            case replay::TCommandKind::Tick:
                FWait = command.Count;
                break;
            case replay::TCommandKind::Down:
                // Only key-down events carry the script's Alt flag; key-up events pass an empty
                // shift state.
                form.DoKeyDown(key, TShiftState{false, false, command.Alt});
                break;
            case replay::TCommandKind::Up:
                form.DoKeyUp(key, TShiftState{});
                break;
            default:
                break;  // paints, pictures and closing are the replay runner's
            }
            FHaveCommand = FScript->Next(FCommand);
        }
        if (FWait > 0) {
            --FWait;
        }
    }

    GameOptions FOptions;
    std::unique_ptr<replay::TCommandSource> FScript;
    replay::TCommand FCommand;  // the next command, while FHaveCommand
    bool FHaveCommand = false;
    // Ticks still to pass before the script is read again.
    int64_t FWait = 0;
    Phase FPhase = Phase::Settling;
    int FTicks = 0;
    int64_t FTickStartUs = 0;
    double FFirstFrameMs = -1;
    double FFirstFrameCpuMs = -1;
    PhaseFigures FTitle;
    PhaseFigures FPlay;
};

void PrintPhase(const char* name, const PhaseFigures& figures)
{
    // The phase's tick times, including its start time, are what the spread is computed from.
    const TickSpread spread = SpreadOf(figures.TickMicros, IntervalMs);
    std::printf("%s: %.1f s, CPU %.2f %% of a core, frames drawn %d, unchanged and skipped %d\n", name,
                figures.Seconds(), figures.CpuPercent(), figures.Drawn, figures.Skipped);
    std::printf("%s ticks: %zu periods, mean %.3f ms, p99 %.3f ms, shortest %.3f ms, longest %.3f ms, made up %d\n",
                name, spread.Periods, spread.MeanMs, spread.P99Ms, spread.ShortestMs, spread.LongestMs, spread.MadeUp);
    std::printf("%s allocations: %llu through operator new, %llu (%llu bytes) by C libraries' own malloc\n", name,
                static_cast<unsigned long long>(figures.Allocations.CxxCalls),
                static_cast<unsigned long long>(figures.Allocations.CCalls),
                static_cast<unsigned long long>(figures.Allocations.CBytes));
}

int GameDriver::Report(const std::string& path, int clientW, int clientH) const
{
    // The game stopped running before play had ended, so the figures are incomplete.
    if (FPhase != Phase::Done) {
        std::fprintf(stderr, "ulvaren-pacing: the game ended before the measurement did\n");
        return 1;
    }
    std::printf("present path: %s, client %dx%d\n", path.c_str(), clientW, clientH);
    std::printf("first frame: %.0f ms after the process started, having used %.0f ms of processor time\n",
                FFirstFrameMs, FFirstFrameCpuMs);
    std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(PeakResidentKiB()) / 1024.0);
    PrintPhase("title", FTitle);
    PrintPhase("play", FPlay);
    // Status 1 when either phase had a made-up tick.
    const int madeUp = SpreadOf(FTitle.TickMicros, IntervalMs).MadeUp + SpreadOf(FPlay.TickMicros, IntervalMs).MadeUp;
    return madeUp == 0 ? 0 : 1;
}

}  // namespace

int RunGame(const GameOptions& options)
{
    // A null result means the file could not be read; Check then throws EScriptError for a bad
    // script.
    std::unique_ptr<replay::TScriptFile> script = replay::TScriptFile::Open(options.Script);
    if (!script) {
        std::fprintf(stderr, "ulvaren-pacing: cannot read the script %s\n", options.Script.c_str());
        return 1;
    }
    try {
        script->Check();
    } catch (const replay::EScriptError& error) {
        std::fprintf(stderr, "ulvaren-pacing: %s: %s\n", options.Script.c_str(), error.what());
        return 1;
    }
    // The driver is declared outside the try block, so it outlives the host whose present observer
    // holds a reference to it.
    GameDriver driver(options, std::move(script));
    std::string path;
    int clientW = 0;
    int clientH = 0;
    try {
        const std::unique_ptr<SdlHost> host = SdlHost::Create();
        host->SetPresentObserver([&driver](bool drawn) { driver.Presented(drawn); });
        TApplication application(*host);
        application.Initialize();
        application.MainFormOnTaskBar = true;
        TForm1& form = application.CreateForm<TForm1>();
        // The form's own handler is kept and called inside the wrapper, between BeforeTick and
        // AfterTick.
        TNotifyEvent tick = form.Timer1.OnTimer;
        form.Timer1.OnTimer = [&driver, &form, &application, &clientW, &clientH, tick](TObject& sender) {
            driver.BeforeTick(form);
            tick(sender);
            // The client size is sampled on every tick, so the value from the last tick is
            // reported.
            clientW = form.ClientWidth();
            clientH = form.ClientHeight();
            driver.AfterTick(application);
        };
        // The name is copied out because the host is destroyed at the end of the try block.
        path = host->PresentPathName();
        application.Run();
    } catch (const ESdlError& error) {
        std::fprintf(stderr, "ulvaren-pacing: %s\n", error.what());
        return 1;
    }
    return driver.Report(path, clientW, clientH);
}

}  // namespace ulvaren::bench
