// SPDX-License-Identifier: MIT
// ulvaren-pacing: measures the windowed backend's tick in a real window. A
// form whose 30 ms timer draws a frame and presents it on every tick, as the
// title screen does, runs for a number of periods (300 unless told); the tool
// then prints the mean, shortest and longest period, the ticks that came less
// than half a period after the one before (made-up ticks, which must not
// happen), and the heap allocations made from the tenth tick on: those made
// through operator new (the game's layer and any C++ library under it), which
// must be none, apart from those the C libraries make directly (the X client
// library, the graphics driver), which are theirs to make.
//
//   ulvaren-pacing [--ticks N] [--fullscreen]
//
// Exit status 1 when a tick was made up or operator new was called per tick.
//
// With --game it measures the game itself instead (GamePacing.h): processor
// time on the settled title and in play, peak memory, the time to the first
// frame and the tick's spread.
//
//   ulvaren-pacing --game [--title-seconds S] [--play-seconds S] [--script FILE] [--fullscreen]
#include "BenchWindow.h"
#include "GamePacing.h"
#include "MallocCounter.h"

#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/Timer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ulvaren::bench {

namespace {

constexpr uint32_t IntervalMs = 30;
constexpr std::size_t WarmUpTicks = 10;

struct Options {
    int Periods = 300;
    bool Fullscreen = false;
};

struct Results {
    std::vector<int64_t> TickMicros;  // when each tick came
    AllocationCount Allocations;
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::string PresentPath;
};

int64_t NowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class PacingForm : public TForm {
public:
    explicit PacingForm(TApplication& application)
        : TForm(application), FTimer(*this), FFrame(320, 200, application.Host().Text())
    {
        FTimer.OnTimer = [this](TObject&) { Tick(); };
    }

    void Start(const Options& options, Results& results)
    {
        FOptions = options;
        FResults = &results;
        results.TickMicros.reserve(static_cast<std::size_t>(options.Periods) + 1);
        SetCaption("Ulvaren tick pacing");
        SetClientWidth(640);
        SetClientHeight(400);
        SetPosition(TPosition::poScreenCenter);
        if (options.Fullscreen) {
            SetBorderStyle(TBorderStyle::bsNone);
            SetWindowState(TWindowState::wsMaximized);
        }
        FTimer.SetInterval(IntervalMs);
        FTimer.SetEnabled(true);
    }

private:
    void Tick()
    {
        std::vector<int64_t>& times = FResults->TickMicros;
        times.push_back(NowMicros());
        if (times.size() == WarmUpTicks) {
            StartCountingAllocations();
        }
        Draw(static_cast<int>(times.size()));
        Present();
        if (times.size() == static_cast<std::size_t>(FOptions.Periods) + 1) {
            FResults->Allocations = StopCountingAllocations();
            FResults->ClientWidth = ClientWidth();
            FResults->ClientHeight = ClientHeight();
            FTimer.SetEnabled(false);
            Application().Terminate();
        }
    }

    // What the title draws: the frame cleared, a moving block, two lines of text.
    void Draw(int tick)
    {
        TCanvas& canvas = FFrame.Canvas();
        canvas.Brush.Color = clBlack;
        canvas.FillRect({0, 0, 320, 200});
        canvas.Brush.Color = RGBColor(0, 0, 170);
        canvas.FillRect({tick % 280, 40, tick % 280 + 40, 80});
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Font = TFont{"Arial", 10, true, RGBColor(255, 63, 0)};
        canvas.TextOut((320 - canvas.TextWidth("Vornack")) / 2, 120, "Vornack");
        canvas.Font.Size = 7;
        canvas.Font.Color = RGBColor(127, 127, 127);
        canvas.TextOut((320 - canvas.TextWidth("Press any key to start")) / 2, 145, "Press any key to start");
        canvas.Brush.Style = TBrushStyle::bsSolid;
    }

    // Letterboxed to the client area, the way the game presents in full screen.
    void Present()
    {
        const int cw = ClientWidth();
        const int ch = ClientHeight();
        TRect r{0, 0, 640, 400};
        if (FOptions.Fullscreen) {
            const int w = std::min(cw, ch * 320 / 200);
            const int h = w * 200 / 320;
            r = TRect{(cw - w) / 2, (ch - h) / 2, (cw - w) / 2 + w, (ch - h) / 2 + h};
            Canvas().Brush.Color = clBlack;
            Canvas().FillRect({0, 0, r.Left, ch});
            Canvas().FillRect({r.Right, 0, cw, ch});
            Canvas().FillRect({0, 0, cw, r.Top});
            Canvas().FillRect({0, r.Bottom, cw, ch});
        }
        Canvas().StretchBlt(r, FFrame);
    }

    TTimer FTimer;
    TBitmap FFrame;
    Options FOptions;
    Results* FResults = nullptr;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fullscreen") {
            options.Fullscreen = true;
        } else if (arg == "--ticks" && i + 1 < argc) {
            options.Periods = std::atoi(argv[++i]);
            if (options.Periods < static_cast<int>(WarmUpTicks) + 1) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

int Report(const Options& options, const Results& results)
{
    const std::vector<int64_t>& t = results.TickMicros;
    if (t.size() < 2) {
        std::fprintf(stderr, "ulvaren-pacing: the loop ended after %zu ticks\n", t.size());
        return 1;
    }
    int64_t shortest = t[1] - t[0];
    int64_t longest = shortest;
    int madeUp = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
        const int64_t period = t[i] - t[i - 1];
        shortest = std::min(shortest, period);
        longest = std::max(longest, period);
        madeUp += period < IntervalMs * 1000 / 2 ? 1 : 0;
    }
    const auto periods = static_cast<double>(t.size() - 1);
    const double mean = static_cast<double>(t.back() - t.front()) / periods / 1000.0;
    std::printf("window: %s, client %dx%d, present path: %s\n", options.Fullscreen ? "full screen" : "640x400",
                results.ClientWidth, results.ClientHeight, results.PresentPath.c_str());
    std::printf("periods: %zu of a %u ms timer, each tick drawing and presenting a frame\n", t.size() - 1,
                IntervalMs);
    std::printf("mean period: %.3f ms\n", mean);
    std::printf("shortest: %.3f ms, longest: %.3f ms\n", static_cast<double>(shortest) / 1000.0,
                static_cast<double>(longest) / 1000.0);
    std::printf("made-up ticks (less than %u ms after the one before): %d\n", IntervalMs / 2, madeUp);
    const AllocationCount& a = results.Allocations;
    std::printf("allocations from tick %zu on: %llu through operator new, %llu (%llu bytes) by C libraries' own malloc\n",
                WarmUpTicks, static_cast<unsigned long long>(a.CxxCalls), static_cast<unsigned long long>(a.CCalls),
                static_cast<unsigned long long>(a.CBytes));
    return madeUp == 0 && a.CxxCalls == 0 ? 0 : 1;
}

bool ParseSeconds(const char* text, double& seconds)
{
    char* end = nullptr;
    seconds = std::strtod(text, &end);
    return end != text && *end == '\0' && seconds > 0 && seconds <= 3600;
}

bool ParseGameOptions(int argc, char** argv, GameOptions& options)
{
    options.Script = ULVAREN_SOLUTION_SCRIPT;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = i + 1 < argc;
        if (arg == "--game") {
            continue;
        }
        if (arg == "--fullscreen") {
            options.Fullscreen = true;
        } else if (arg == "--title-seconds" && valued) {
            if (!ParseSeconds(argv[++i], options.TitleSeconds)) {
                return false;
            }
        } else if (arg == "--play-seconds" && valued) {
            if (!ParseSeconds(argv[++i], options.PlaySeconds)) {
                return false;
            }
        } else if (arg == "--script" && valued) {
            options.Script = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

int Run(int argc, char** argv)
{
    if (std::find(argv + 1, argv + argc, std::string("--game")) != argv + argc) {
        GameOptions gameOptions;
        if (!ParseGameOptions(argc, argv, gameOptions)) {
            std::fprintf(stderr, "usage: ulvaren-pacing --game [--title-seconds S] [--play-seconds S] [--script FILE] "
                                 "[--fullscreen]\n");
            return 2;
        }
        return RunGame(gameOptions);
    }
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: ulvaren-pacing [--ticks N (at least %zu)] [--fullscreen]\n"
                             "       ulvaren-pacing --game [--title-seconds S] [--play-seconds S] [--script FILE] "
                             "[--fullscreen]\n",
                     WarmUpTicks + 1);
        return 2;
    }
    Results results;
    try {
        const BenchWindow window = OpenBenchWindow();
        TApplication application(*window.Host);
        application.CreateForm<PacingForm>().Start(options, results);
        results.PresentPath = window.PresentPath;
        application.Run();
    } catch (const Exception& error) {
        std::fprintf(stderr, "ulvaren-pacing: %s\n", error.what());
        return 1;
    }
    return Report(options, results);
}

}  // namespace

}  // namespace ulvaren::bench

int main(int argc, char** argv)
{
    return ulvaren::bench::Run(argc, argv);
}
