// SPDX-License-Identifier: MIT
// ulvaren-replay end to end, in-process: the trace of each event, the end of
// the application, message boxes against error reports, and the pictures.
#include "ImageFile.h"
#include "ReplayFixture.h"
#include "Runner.h"
#include "Trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ulvaren::test {
namespace {

using replay::TCommand;
using replay::TCommandKind;

// The exact keys of a trace line, in order; OneLinePerEventWithEveryField compares each line's
// keys to this list, so adding, removing or reordering a traced field means editing it here.
const std::vector<std::string> StateNames{
    "i",          "ev",        "line",       "skipped",     "msgs",          "errors",   "ended",
    "FState",     "FFadeStep", "FFullscreen", "FQuit",      "FLoaded",       "FSceNum",  "FX",
    "FY",         "FLastX",    "FLastY",     "FCurImg",     "FDir",          "FHeroJump", "FHeroDead",
    "FHeroShoot", "FShootDelay", "FShootY",  "FVelY",       "FCnt",          "FAKill",   "FActiveEnemys",
    "FNEnemys",   "FESprCount", "FSprCount", "timer",       "enemies",       "field",    "fbuf",
};

// Collects member names in their stored order, so a comparison also checks key order.
std::vector<std::string> Names(const Json& object)
{
    std::vector<std::string> names;
    for (const auto& member : object.Members) {
        names.push_back(member.first);
    }
    return names;
}

// Gathers the Text of each array item, for comparing message and error lists as plain strings.
std::vector<std::string> Texts(const Json& array)
{
    std::vector<std::string> texts;
    for (const Json& item : array.Items) {
        texts.push_back(item.Text);
    }
    return texts;
}

TEST(ReplayTrace, OneLinePerEventWithEveryField)
{
    TempDir dir;
    const ReplayOutcome run = Replay(dir.Path(), "# title screen\n"
                                                 "tick 2\n"
                                                 "paint\n"
                                                 "down A\n"
                                                 "up a\n"
                                                 "\n"
                                                 "down Escape\n"
                                                 "tick\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    struct Expected {
        const char* Event;
        int Line;
        int FadeStep;
    };
    // A paint draws the title as it is; only ticks advance the fade.
    const Expected expected[] = {
        {"create", 0, 0}, {"tick", 2, 1}, {"tick", 2, 2}, {"paint", 3, 2},
        {"down", 4, 2},   {"up", 5, 2},   {"down", 7, 2}, {"tick", 8, 3},
    };
    ASSERT_EQ(run.Lines.size(), std::size(expected));
    for (std::size_t n = 0; n < run.Lines.size(); ++n) {
        const Json& line = run.Lines[n];
        EXPECT_EQ(Names(line), StateNames) << n;
        // "i" counts records from 1, including the create record.
        EXPECT_EQ(line["i"].Int(), static_cast<int64_t>(n + 1));
        EXPECT_EQ(line["ev"].Text, expected[n].Event) << n;
        EXPECT_EQ(line["line"].Int(), expected[n].Line) << n;
        EXPECT_EQ(line["FFadeStep"].Int(), expected[n].FadeStep) << n;
        EXPECT_FALSE(line["skipped"].Bool);
        EXPECT_TRUE(line["msgs"].Items.empty());
        EXPECT_TRUE(line["errors"].Items.empty());
        // Escape means nothing on the title screen.
        EXPECT_FALSE(line["ended"].Bool);
        EXPECT_FALSE(line["FQuit"].Bool);
        EXPECT_EQ(line["FState"].Text, "gsTitle");
        EXPECT_EQ(line["FDir"].Text, "");
        EXPECT_TRUE(line["timer"].Bool);
        EXPECT_EQ(line["enemies"].Type, Json::Kind::Array);
        EXPECT_TRUE(line["enemies"].Items.empty());
        // The title screen has no play field, so "field" is JSON null rather than an empty array.
        EXPECT_EQ(line["field"].Type, Json::Kind::Null);
        const std::string& digest = line["fbuf"].Text;
        // The digest is 64 bits written as 16 lowercase hex digits, the form Hex below produces.
        EXPECT_EQ(digest.size(), 16U);
        EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
    }
    // The same picture gives the same digest; a new fade step a new one.
    EXPECT_EQ(run.Lines[2]["fbuf"].Text, run.Lines[3]["fbuf"].Text);
    // The two ticks of "tick 2" draw different fade steps, so their digests differ.
    EXPECT_NE(run.Lines[1]["fbuf"].Text, run.Lines[2]["fbuf"].Text);
    EXPECT_NE(run.Lines[6]["fbuf"].Text, run.Lines[7]["fbuf"].Text);
}

// Records are create, down, tick and up; Lines[2] is the tick, the first record after play has
// started.
TEST(ReplayTrace, PlayScreenShowsFieldEnemiesAndDirection)
{
    TempDir dir;
    WritePlayLevel(dir, {{60, 72, 1}, {200, 72, 1}});
    const ReplayOutcome run = Replay(dir.Path(), "down Space\ntick\nup Space\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(run.Lines.size(), 4U);
    const Json& started = run.Lines[2];
    EXPECT_EQ(started["FState"].Text, "gsPlaying");
    EXPECT_EQ(started["FDir"].Text, "F");
    // The field holds 80 cells, compared one by one with the tiles the fixture wrote.
    ASSERT_EQ(started["field"].Items.size(), 80U);
    const std::vector<uint8_t> tiles = PlayLevelTiles();
    for (std::size_t cell = 0; cell < 80; ++cell) {
        EXPECT_EQ(started["field"].Items[cell].Int(), tiles[cell]) << cell;
    }
    const std::vector<Json>& enemies = started["enemies"].Items;
    ASSERT_EQ(enemies.size(), 2U);
    for (std::size_t n = 0; n < enemies.size(); ++n) {
        EXPECT_EQ(Names(enemies[n]),
                  (std::vector<std::string>{"slot", "EX", "EY", "EDirection", "EType", "EImageNum", "EDead", "ECnt"}));
        // Enemy slots are numbered from 1 in the order the level lists them.
        EXPECT_EQ(enemies[n]["slot"].Int(), static_cast<int64_t>(n + 1));
        EXPECT_EQ(enemies[n]["EType"].Int(), 1);
        EXPECT_EQ(enemies[n]["EY"].Int(), 72);
    }
}

// A missing first level shows one message box and ends the run on the tick that tries to load it.
// Later commands make no records, and the dump after the end writes no file.
TEST(ReplayEnd, MissingFirstLevelEndsAndTheRestIsIgnored)
{
    TempDir dir;
    const ReplayOutcome run = Replay(dir.Path(), "down Enter\ntick\ntick\npaint\nclose\ndump late.ppm\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Only create, down and the first tick are traced; the second tick and everything after it
    // come after the end.
    ASSERT_EQ(run.Lines.size(), 3U);
    const Json& last = run.Lines[2];
    EXPECT_EQ(last["ev"].Text, "tick");
    EXPECT_EQ(last["line"].Int(), 2);
    EXPECT_EQ(Texts(last["msgs"]), std::vector<std::string>{"File LEVEL1.SF! not found"});
    EXPECT_TRUE(last["errors"].Items.empty());
    EXPECT_TRUE(last["ended"].Bool);
    // The state has already switched to play even though the level did not load.
    EXPECT_EQ(last["FState"].Text, "gsPlaying");
    EXPECT_FALSE(last["FLoaded"].Bool);
    EXPECT_FALSE(fs::exists(dir.Path() / "late.ppm"));
}

TEST(ReplayEnd, StartLevelComesFromTheCommandLine)
{
    TempDir dir;
    WritePlayLevel(dir, {});
    // Only levels 1 and 3 exist, so "--level 2" exercises the missing-file path.
    fs::copy_file(dir.Path() / "LEVEL1.SF!", dir.Path() / "LEVEL3.SF!");
    struct Case {
        const char* Level;
        std::vector<std::string> Messages;
        bool Loaded;
    };
    const Case cases[] = {
        {"3", {}, true},
        {"2", {"File LEVEL2.SF! not found"}, false},
    };
    for (const Case& c : cases) {
        const ReplayOutcome run = Replay(dir.Path(), "down Enter\ntick\n", {"--level", c.Level});
        ASSERT_EQ(run.Status, 0) << run.Err;
        // Records are create, down and tick; the tick is where the chosen level is loaded.
        ASSERT_EQ(run.Lines.size(), 3U);
        const Json& started = run.Lines[2];
        EXPECT_EQ(Texts(started["msgs"]), c.Messages) << c.Level;
        EXPECT_EQ(started["FSceNum"].Int(), std::stoi(c.Level));
        EXPECT_EQ(started["FLoaded"].Bool, c.Loaded) << c.Level;
        EXPECT_EQ(started["ended"].Bool, !c.Loaded) << c.Level;
    }
}

// Escape during play only raises FQuit; the run ends on the following tick. The seventh script
// command comes after the end and is not traced.
TEST(ReplayEnd, EscapeDuringPlayEndsOnTheNextTick)
{
    TempDir dir;
    WritePlayLevel(dir, {});
    const ReplayOutcome run = Replay(dir.Path(), "down Enter\ntick\nup Enter\ndown Escape\ntick\ntick\ntick\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(run.Lines.size(), 7U);
    const Json& seen = run.Lines[5];
    EXPECT_TRUE(seen["FQuit"].Bool);
    EXPECT_FALSE(seen["ended"].Bool);
    const Json& quit = run.Lines[6];
    EXPECT_TRUE(quit["ended"].Bool);
    // Ending the run also stops the timer.
    EXPECT_FALSE(quit["timer"].Bool);
    EXPECT_EQ(quit["line"].Int(), 6);
}

// Scripts cover the title at once, the title after ticks, play, and alt+Enter; in each, close is
// the last traced record and no earlier record is ended. The paint and the key-up after close make
// no records.
TEST(ReplayEnd, CloseEndsInEveryState)
{
    TempDir dir;
    WritePlayLevel(dir, {{100, 72, 1}});
    const std::string scripts[] = {
        "close\ntick\n",
        "tick 3\nclose\ntick\n",
        "down Enter\ntick\nup Enter\ntick 2\nclose\npaint\n",
        "down Enter alt\nclose\nup Enter\n",
    };
    for (const std::string& script : scripts) {
        const ReplayOutcome run = Replay(dir.Path(), script);
        ASSERT_EQ(run.Status, 0) << run.Err;
        ASSERT_FALSE(run.Lines.empty());
        const Json& last = run.Lines.back();
        EXPECT_EQ(last["ev"].Text, "close") << script;
        EXPECT_TRUE(last["ended"].Bool) << script;
        for (std::size_t n = 0; n + 1 < run.Lines.size(); ++n) {
            EXPECT_FALSE(run.Lines[n]["ended"].Bool) << script;
        }
    }
}

// A runner in-process, for what a script cannot bring about.
class RunnerProbe {
public:
    // FTrace is declared before FRunner, so it already exists when the runner receives its
    // address; reordering the two fields would hand the runner an unconstructed stream.
    explicit RunnerProbe(const fs::path& gameDir) : FRunner(Settings(gameDir), &FTrace) { FRunner.Start(); }

    replay::TReplayRunner& Runner() { return FRunner; }
    // Empties the trace before running, so the text parsed afterwards is the record of this one
    // command only.
    Json Run(TCommandKind kind)
    {
        TCommand command;
        command.Kind = kind;
        FTrace.str("");
        FRunner.Run(command);
        return ParseJson(FTrace.str());
    }

private:
    // Settings that point the runner at gameDir, with WithText switched off.
    static replay::TRunnerSettings Settings(const fs::path& gameDir)
    {
        replay::TRunnerSettings settings;
        settings.GameDir = gameDir;
        settings.WithText = false;
        return settings;
    }

    std::ostringstream FTrace;
    replay::TReplayRunner FRunner;
};

// Disabling Timer1 directly is something a script command cannot do; the tick is then marked
// skipped and the fade does not move from 0.
TEST(ReplayEvents, TickWithTheTimerStoppedIsSkipped)
{
    TempDir dir;
    RunnerProbe probe(dir.Path());
    probe.Runner().Form()->Timer1.SetEnabled(false);
    const Json stopped = probe.Run(TCommandKind::Tick);
    EXPECT_TRUE(stopped["skipped"].Bool);
    EXPECT_FALSE(stopped["timer"].Bool);
    EXPECT_EQ(stopped["FFadeStep"].Int(), 0);
    probe.Runner().Form()->Timer1.SetEnabled(true);
    EXPECT_FALSE(probe.Run(TCommandKind::Tick)["skipped"].Bool);
}

// Message boxes and exception reports go into separate lists, each in call order, and
// std::bad_alloc is reported as "Out of memory". Both lists are cleared once a record carries
// them, so the next paint shows neither.
TEST(ReplayEvents, ErrorReportsAreKeptApartFromMessageBoxes)
{
    TempDir dir;
    RunnerProbe probe(dir.Path());
    TApplication& app = probe.Runner().App();
    app.ShowMessagePos("before");
    app.HandleException(std::runtime_error("Range check error"));
    app.ShowMessagePos("after");
    app.HandleException(std::bad_alloc());
    const Json line = probe.Run(TCommandKind::Paint);
    EXPECT_EQ(Texts(line["msgs"]), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(Texts(line["errors"]), (std::vector<std::string>{"Range check error", "Out of memory"}));
    const Json next = probe.Run(TCommandKind::Paint);
    EXPECT_TRUE(next["msgs"].Items.empty());
    EXPECT_TRUE(next["errors"].Items.empty());
}

TEST(ReplayEvents, DamagedLevelIsReportedAsAnErrorAndPlayGoesOn)
{
    TempDir dir;
    WritePlayLevel(dir, {});
    // A whole tile map, then nothing: the record is cut short before its count.
    dir.Write("LEVEL1.SF!", std::vector<uint8_t>(80, 1));
    const ReplayOutcome run = Replay(dir.Path(), "down Enter\ntick\nup Enter\ntick\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Records are create, down, tick, up and tick, so play continues after the damaged load.
    ASSERT_EQ(run.Lines.size(), 5U);
    const Json& start = run.Lines[2];
    ASSERT_EQ(start["errors"].Items.size(), 1U);
    // Whatever message boxes appear, none repeats the error text.
    for (const Json& box : start["msgs"].Items) {
        EXPECT_NE(box.Text, start["errors"].Items[0].Text);
    }
    EXPECT_FALSE(run.Lines[4]["ended"].Bool);
}

// Swaps the first and third byte of each 3-byte pixel, turning the file's RGB order into BGR; a
// trailing partial pixel, if any, is left unchanged. The test compares a digest over the result
// with the trace's fbuf value.
std::vector<uint8_t> AsBlueGreenRed(const TRgbImage& image)
{
    std::vector<uint8_t> bytes = image.Pixels;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        std::swap(bytes[i], bytes[i + 2]);
    }
    return bytes;
}

// Zero-pads to 16 lowercase hex digits, e.g. 0x1f gives "000000000000001f", matching the trace's
// digest form.
std::string Hex(uint64_t value)
{
    std::ostringstream out;
    out << std::hex;
    out.width(16);
    out.fill('0');
    out << value;
    return out.str();
}

// A dump is not an event, so the records are create plus three ticks, and the last tick's digest
// must name the dumped frame.
TEST(ReplayPictures, DumpsHoldTheFrameBufferTheDigestNames)
{
    TempDir dir;
    WriteTitlePicture(dir);
    const ReplayOutcome run = Replay(dir.Path(), "tick 3\ndump " + (dir.Path() / "f.ppm").string() + "\ndump " +
                                                     (dir.Path() / "f.png").string() + "\n");
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(run.Lines.size(), 4U);
    const TRgbImage ppm = ReadImage((dir.Path() / "f.ppm").string());
    const TRgbImage png = ReadImage((dir.Path() / "f.png").string());
    EXPECT_EQ(ppm.Width, 320);
    EXPECT_EQ(ppm.Height, 200);
    EXPECT_EQ(png.Width, 320);
    EXPECT_EQ(png.Pixels, ppm.Pixels);
    // The digest is FNV-1a 64 over the frame's pixels in BGR order.
    EXPECT_EQ(Hex(replay::Fnv1a64(AsBlueGreenRed(ppm))), run.Lines.back()["fbuf"].Text);
}

// Pixels are 3 bytes each, row by row; for example, (2, 1) in a 320-wide image starts at byte 3 *
// (320 + 2) = 966. The result packs the bytes as R<<16 | G<<8 | B.
uint32_t PixelAt(const TRgbImage& image, int x, int y)
{
    const std::size_t at = 3 * (static_cast<std::size_t>(y) * image.Width + x);
    return static_cast<uint32_t>(image.Pixels[at]) << 16 | static_cast<uint32_t>(image.Pixels[at + 1]) << 8 |
           image.Pixels[at + 2];
}

TEST(ReplayPictures, ShotsShowTheWindowAndTheFullScreenWithItsBars)
{
    TempDir game;
    TempDir start;
    // game is empty, start holds the title picture, and here becomes the working directory.
    TempDir here;
    WriteTitlePicture(start);
    const fs::path oldDir = fs::current_path();
    // The working directory is changed so that relative picture names land in here, and it is set
    // back once the run is done.
    fs::current_path(here.Path());
    const ReplayOutcome run = Replay(game.Path(),
                                     "paint\n"
                                     "shot window.png\n"
                                     "dump frame.ppm\n"
                                     "down Enter alt\n"
                                     "paint\n"
                                     "shot full.ppm\n",
                                     {"--start-dir", start.Path().string(), "--screen", "800x600"});
    fs::current_path(oldDir);
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Relative picture names are taken from where the runner was started.
    const TRgbImage window = ReadImage((here.Path() / "window.png").string());
    const TRgbImage frame = ReadImage((here.Path() / "frame.ppm").string());
    const TRgbImage full = ReadImage((here.Path() / "full.ppm").string());
    // Pictures are no events: create, paint, down, paint.
    ASSERT_EQ(run.Lines.size(), 4U);
    // Lines[2] is the alt+Enter key-down, which switches to full screen.
    EXPECT_TRUE(run.Lines[2]["FFullscreen"].Bool);

    // The title picture, from the start folder, is in the frame.
    const uint32_t picture = PixelAt(frame, 160, 60);
    EXPECT_NE(picture, 0U);
    // The window shot is 640 by 400, twice the 320 by 200 frame, so each window pixel must equal
    // frame pixel (x/2, y/2).
    ASSERT_EQ(window.Width, 640);
    ASSERT_EQ(window.Height, 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(PixelAt(window, x, y), PixelAt(frame, x / 2, y / 2)) << x << "," << y;
        }
    }
    // 800x600 holds the picture at 2.5 times, with bars of 50 lines above and below.
    ASSERT_EQ(full.Width, 800);
    ASSERT_EQ(full.Height, 600);
    // 320 by 200 scaled 2.5 times is 800 by 500, which leaves (600 - 500) / 2 = 50 black lines at
    // the top and bottom; rows 0, 49, 550 and 599 test the edges of both bars.
    for (int y : {0, 49, 550, 599}) {
        for (int x = 0; x < 800; ++x) {
            ASSERT_EQ(PixelAt(full, x, y), 0U) << x << "," << y;
        }
    }
    // Full-screen pixel (400, 200) maps to frame (400 / 2.5, (200 - 50) / 2.5) = (160, 60), the
    // pixel sampled as picture.
    EXPECT_EQ(PixelAt(full, 400, 50 + 150), picture);
}

// Relative picture names resolve in gameDir here, and Pictures is off, so the frame buffer is not
// drawn.
replay::TRunnerSettings WithoutPictures(const fs::path& gameDir)
{
    replay::TRunnerSettings settings;
    settings.GameDir = gameDir;
    settings.OutputDir = gameDir;
    settings.WithText = false;
    settings.Pictures = false;
    return settings;
}

TEST(ReplayPictures, ARunWithoutPicturesRefusesDumpsAndShots)
{
    TempDir dir;
    WriteTitlePicture(dir);
    for (const std::string command : {"dump f.ppm", "shot f.ppm"}) {
        // A new runner for each command, with no trace stream; both dump and shot must throw
        // EImageFileError, and no file may appear.
        replay::TReplayRunner runner(WithoutPictures(dir.Path()), nullptr);
        EXPECT_THROW(runner.Play(replay::ParseScript("tick 3\n" + command + "\n")), EImageFileError) << command;
        EXPECT_FALSE(fs::exists(dir.Path() / "f.ppm")) << command;
    }
}

#ifdef ULVAREN_GAME_DIR
// Plays the script named by ULVAREN_SOLUTION with the given settings and returns its whole trace.
std::string SolutionTrace(replay::TRunnerSettings settings)
{
    std::ifstream script(ULVAREN_SOLUTION, std::ios::binary);
    std::ostringstream trace;
    replay::TReplayRunner runner(std::move(settings), &trace);
    runner.Play(replay::ParseScript(script));
    return trace.str();
}

// The trace without the frame buffer's digests.
std::string WithoutDigests(const std::string& trace)
{
    // Each "fbuf": value is cut up to the next ',' or '}', and that delimiter is kept;
    // {"a":1,"fbuf":"00ab"} becomes {"a":1,}. fbuf is the last key of a record, so its delimiter
    // is '}'.
    const std::string key = "\"fbuf\":";
    std::string rest;
    std::size_t from = 0;
    for (std::size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, from)) {
        rest.append(trace, from, at - from);
        from = trace.find_first_of(",}", at);
    }
    rest.append(trace, from);
    return rest;
}

// The hero and the enemies step as they are drawn: without pictures they
// must step alike all the same, and every message and error come alike.
TEST(ReplayPictures, ARunWithoutPicturesPlaysAlike)
{
    // The two runs differ only in Pictures; their traces must differ in the digests and agree once
    // the digests are removed.
    const std::string blind = SolutionTrace(WithoutPictures(ULVAREN_GAME_DIR));
    replay::TRunnerSettings drawing = WithoutPictures(ULVAREN_GAME_DIR);
    drawing.Pictures = true;
    const std::string drawn = SolutionTrace(drawing);
    ASSERT_GT(drawn.size(), 0U);
    EXPECT_FALSE(blind == drawn) << "the frame buffer was drawn all the same";
    EXPECT_TRUE(WithoutDigests(blind) == WithoutDigests(drawn)) << "the plays differ";
}
#endif

TEST(ReplayPictures, TitlePictureFollowsTheStartFolder)
{
    TempDir game;
    TempDir start;
    WriteTitlePicture(start);
    const fs::path shot = game.Path() / "title.ppm";
    const std::string script = "paint\ndump " + shot.string() + "\n";
    // Only the --start-dir run finds the title picture, since the game folder holds none; without
    // it, the sampled pixel stays 0. Both runs overwrite the same shot file.
    for (const bool fromStart : {true, false}) {
        std::vector<std::string> extra;
        if (fromStart) {
            extra = {"--start-dir", start.Path().string()};
        }
        const ReplayOutcome run = Replay(game.Path(), script, extra);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(PixelAt(ReadImage(shot.string()), 160, 60) != 0, fromStart);
    }
}

}  // namespace
}  // namespace ulvaren::test
