// SPDX-License-Identifier: MIT
// What the game's command line hooks around a run, on the headless backend:
// a recording replays to the very same state and frame, is a whole script at
// every moment, a playback follows its script whatever the player presses,
// and the screenshot key saves the frame buffer without the game noticing.
#include "ImageFile.h"
#include "ReplayFixture.h"
#include "Runner.h"
#include "Trace.h"
#include "app/GameSession.h"

#include <gtest/gtest.h>

// GCC 12 at -O3 takes the strings built in the case tables for overlapping or
// uninitialized copies; they are not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ulvaren::test {
namespace {

const HarnessOptions NoText{.WithText = false};

std::string StateOf(TForm1& form)
{
    std::string state;
    TForm1Probe probe{form};
    replay::AppendFormState(state, probe);
    return state;
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<replay::TCommand> Parse(const std::string& text)
{
    std::istringstream in(text);
    return replay::ParseScript(in);
}

// The script as it reads, comments and the blanks a count grows into left out.
std::string Commands(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::string result;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        result += line + "\n";
    }
    return result;
}

// Plays commands on the replay tool's runner and hands back its form.
std::string ReplayedState(const std::vector<replay::TCommand>& commands, replay::TReplayRunner& runner)
{
    runner.Start();
    runner.Play(commands);
    return runner.Form() != nullptr ? StateOf(*runner.Form()) : "ended";
}

replay::TRunnerSettings Settings(const fs::path& game)
{
    replay::TRunnerSettings settings;
    settings.GameDir = game;
    settings.WithText = false;
    return settings;
}

TEST(Recording, ReplaysToTheRecordedStateAndFrame)
{
    TempDir game;
    WritePlayLevel(game, {{100, 72, 1}, {200, 72, 1}});
    const fs::path file = game.Path() / "run.rep";
    std::ostringstream errors;
    std::string recorded;
    {
        GameHarness h(game.Path(), {}, NoText);
        const auto recorder = TScriptRecorder::Create(file.string(), errors);
        recorder->Begin({1, game.Path().string(), false});
        h.App().AddEventHook(*recorder);
        h.Paint();
        h.Tick(3);
        h.KeyDown(vk::Return);
        h.Tick();
        h.KeyUp(vk::Return);
        h.KeyDown(vk::Right);
        h.Tick(40);
        h.KeyDown(vk::Menu, true);
        h.KeyDown(vk::Return, true);  // full screen, which the game takes for itself
        h.Paint();
        h.KeyUp(vk::Return);
        h.KeyUp(vk::Menu);
        h.KeyDown(vk::Up);
        h.Tick(7);
        h.KeyDown(vk::Space);
        h.Paint();
        h.Paint();
        h.Tick(5);
        h.KeyUp(vk::Up);
        recorded = StateOf(h.Form());
        h.Host().Close(h.App());
    }
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Commands(text),
              "paint 1\ntick 3\ndown Enter\ntick 1\nup Enter\ndown Right\ntick 40\ndown Alt alt\ndown Enter alt\n"
              "paint 1\nup Enter\nup Alt\ndown Up\ntick 7\ndown Space\npaint 2\ntick 5\nup Up\nclose\n");
    EXPECT_EQ(errors.str(), "");

    std::vector<replay::TCommand> commands = Parse(text);
    ASSERT_EQ(commands.back().Kind, replay::TCommandKind::Close);
    commands.pop_back();
    replay::TReplayRunner runner(Settings(game.Path()), nullptr);
    EXPECT_EQ(ReplayedState(commands, runner), recorded);
    EXPECT_EQ(recorded.find("\"FX\":20,"), std::string::npos) << "the hero has moved: " << recorded;
    // Started afresh on the same host, the game replays to the same state.
    runner.Restart();
    runner.Play(commands);
    ASSERT_NE(runner.Form(), nullptr);
    EXPECT_EQ(StateOf(*runner.Form()), recorded);
}

// However the program ends, what was written is a whole script, and the
// running count is already on disk.
TEST(Recording, IsAWholeScriptAtEveryMoment)
{
    TempDir game;
    const fs::path file = game.Path() / "run.rep";
    std::ostringstream errors;
    GameHarness h(game.Path(), {}, NoText);
    const auto recorder = TScriptRecorder::Create(file.string(), errors);
    recorder->Begin({7, "/games/my level", false});
    h.App().AddEventHook(*recorder);
    const auto onDisk = [&] {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_NE(onDisk().find("ulvaren-replay --game-dir '/games/my level' --level 7 " + file.string()),
              std::string::npos)
        << onDisk();
    EXPECT_EQ(Commands(onDisk()), "");
    struct Step {
        const char* Event;
        const char* Script;
    };
    const Step steps[] = {
        {"tick", "tick 1\n"},
        {"tick", "tick 2\n"},
        {"down", "tick 2\ndown 123\n"},
        {"paint", "tick 2\ndown 123\npaint 1\n"},
        {"tick", "tick 2\ndown 123\npaint 1\ntick 1\n"},
        {"up", "tick 2\ndown 123\npaint 1\ntick 1\nup 123\n"},
    };
    for (const Step& step : steps) {
        const std::string_view event = step.Event;
        if (event == "tick") {
            h.Tick();
        } else if (event == "paint") {
            h.Paint();
        } else if (event == "down") {
            h.KeyDown(123);
        } else {
            h.KeyUp(123);
        }
        EXPECT_EQ(Commands(onDisk()), step.Script) << step.Event;
        EXPECT_NO_THROW(Parse(onDisk()));
    }
    for (int i = 0; i < 1000; ++i) {
        h.Tick();
    }
    EXPECT_EQ(Commands(onDisk()), "tick 2\ndown 123\npaint 1\ntick 1\nup 123\ntick 1000\n");
    EXPECT_EQ(errors.str(), "");
}

TEST(Playback, FollowsTheScriptWhateverThePlayerPresses)
{
    TempDir game;
    WritePlayLevel(game, {{100, 72, 1}});
    const std::string script = "paint\ntick 2\ndown Enter\ntick\nup Enter\ndown Right\ntick 30\npaint 3\n"
                               "down Up\ntick 4\nup Up\ntick 2\n";
    GameHarness h(game.Path(), {}, NoText);
    TScriptPlayback playback(Parse(script));
    h.App().AddEventHook(playback);
    // Keys and paint requests of the window while the script lasts: only
    // Escape and the press of Alt+Enter would go through, and neither comes.
    h.KeyDown(vk::Left);
    h.Paint();
    for (int i = 0; i < 38; ++i) {
        h.Tick();
        h.KeyDown(i % 2 == 0 ? vk::Space : vk::Left);
        h.KeyUp(vk::Right);
        h.Paint();
    }
    EXPECT_FALSE(playback.Finished());
    h.Tick();
    EXPECT_TRUE(playback.Finished());
    const std::string played = StateOf(h.Form());

    replay::TReplayRunner runner(Settings(game.Path()), nullptr);
    EXPECT_EQ(ReplayedState(Parse(script), runner), played);

    // Then the game is the player's again.
    h.KeyDown(vk::Left);
    EXPECT_TRUE(h.P().FKeys()[vk::Left]);
    h.Tick();
    EXPECT_NE(StateOf(h.Form()), played);
}

TEST(Playback, EscapeAltEnterAndCloseStillWork)
{
    TempDir game;
    WritePlayLevel(game, {});
    GameHarness h(game.Path(), {}, NoText);
    TScriptPlayback playback(Parse("down Enter\ntick\ndown Right\ntick 100\nclose\n"));
    h.App().AddEventHook(playback);
    h.Tick();
    h.KeyDown(vk::Return, true);
    EXPECT_TRUE(h.P().FFullscreen());
    h.KeyUp(vk::Return);
    h.KeyDown(vk::Escape);
    EXPECT_TRUE(h.P().FKeys()[vk::Escape]);
    h.Tick();
    EXPECT_TRUE(h.P().FQuit());
    h.Tick();
    EXPECT_TRUE(h.Ended());

    // A script that ends with close ends the game where it stands.
    GameHarness closing(game.Path(), {}, NoText);
    TScriptPlayback closes(Parse("tick 2\nclose\ntick 5\n"));
    closing.App().AddEventHook(closes);
    closing.Tick(4);
    EXPECT_TRUE(closing.Ended());
    EXPECT_EQ(closing.P().FFadeStep(), 2);
}

// A script asking for more paints than an hour holds gives them out a portion
// a tick, so the player's Escape and closing the window still end the game
// within a tick or two, and the recording of it ends with close.
TEST(Playback, ALongRunOfPaintsStillLetsThePlayerOut)
{
    TempDir game;
    WritePlayLevel(game, {});
    enum class Out : uint8_t { Escape, Close };
    for (const Out way : {Out::Escape, Out::Close}) {
        SCOPED_TRACE(way == Out::Escape ? "Escape" : "close");
        GameHarness h(game.Path(), {}, NoText);
        TScriptPlayback playback(Parse("down Enter\ntick\nup Enter\ndown Right\ntick 3\npaint 100000000\ntick\n"));
        h.App().AddEventHook(playback);
        std::ostringstream errors;
        const auto recorder = TScriptRecorder::Create((game.Path() / "watched.rep").string(), errors);
        recorder->Begin({1, "/games/ulvaren", false});
        h.App().AddEventHook(*recorder);
        h.Tick(10);
        EXPECT_FALSE(playback.Finished());
        if (way == Out::Escape) {
            h.KeyDown(vk::Escape);
            h.Tick(2);
        } else {
            h.Host().Close(h.App());
        }
        EXPECT_TRUE(h.Ended());
        const std::string recorded = Commands(ReadText(game.Path() / "watched.rep"));
        EXPECT_EQ(recorded.rfind("down Enter\ntick 1\nup Enter\ndown Right\ntick 3\npaint ", 0), 0U) << recorded;
        const std::string end = way == Out::Escape ? "down Escape\ntick 2\n" : "close\n";
        EXPECT_EQ(recorded.substr(recorded.size() - std::min(recorded.size(), end.size())), end) << recorded;
    }
}

TEST(Screenshot, SavesTheFrameBufferAndTheGameGoesOn)
{
    TempDir game;
    TempDir pictures;
    WritePlayLevel(game, {{100, 72, 1}});
    GameHarness h(game.Path(), {}, NoText);
    std::ostringstream out;
    std::ostringstream errors;
    const fs::path folder = pictures.Path() / "Ulvaren";
    TScreenshotKey key([&h]() -> const TBitmap* { return h.P().FBuf().get(); }, folder, out, errors);
    h.App().AddEventHook(key);
    h.StartGame();
    h.Tick(5);
    const TRgbImage expected = RgbImageOf(*h.P().FBuf());
    h.KeyDown(ScreenshotKey);
    h.KeyDown(ScreenshotKey);  // the key repeating: still one picture
    EXPECT_TRUE(h.P().FKeys()[ScreenshotKey]) << "the game marks the key as it always has";
    h.Tick();
    h.KeyUp(ScreenshotKey);
    h.KeyDown(ScreenshotKey);
    h.KeyUp(ScreenshotKey);
    EXPECT_EQ(errors.str(), "");
    std::istringstream printed(out.str());
    std::vector<std::string> paths;
    for (std::string line; std::getline(printed, line);) {
        paths.push_back(line);
    }
    ASSERT_EQ(paths.size(), 2U) << out.str();
    EXPECT_EQ(fs::path(paths[0]).parent_path(), folder);
    EXPECT_EQ(fs::path(paths[0]).filename().string().rfind("ulvaren-20", 0), 0U);
    EXPECT_NE(paths[0], paths[1]);
    const TRgbImage saved = ReadImage(paths[0]);
    EXPECT_EQ(saved.Width, 320);
    EXPECT_EQ(saved.Height, 200);
    EXPECT_EQ(saved.Pixels, expected.Pixels);

    // A folder that cannot be made: told on standard error, and play goes on.
    TempDir blocked;
    blocked.Write("Ulvaren", "a file where the folder should be");
    TScreenshotKey failing([&h]() -> const TBitmap* { return h.P().FBuf().get(); }, blocked.Path() / "Ulvaren", out,
                           errors);
    h.App().AddEventHook(failing);
    h.KeyDown(ScreenshotKey);
    EXPECT_NE(errors.str().find("ulvaren: screenshot not saved: "), std::string::npos) << errors.str();
    EXPECT_TRUE(h.Tick());
}

TEST(Screenshot, FolderFromTheEnvironment)
{
    TempDir pictures;
    const std::string there = pictures.Path().string();
    const std::string missing = (pictures.Path() / "missing").string();
    struct Case {
        const char* Xdg;
        const char* Home;
        fs::path Folder;
    };
    const Case cases[] = {
        {there.c_str(), "/home/p", pictures.Path() / "Ulvaren"},
        {missing.c_str(), "/home/p", "/home/p/Pictures/Ulvaren"},
        {"", "/home/p", "/home/p/Pictures/Ulvaren"},
        {nullptr, "/home/p", "/home/p/Pictures/Ulvaren"},
        // Without HOME, the user database's home; without that either, none.
        {nullptr, nullptr, "/home/db/Pictures/Ulvaren"},
        {nullptr, "", "/home/db/Pictures/Ulvaren"},
        {missing.c_str(), nullptr, "/home/db/Pictures/Ulvaren"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenshotFolder(c.Xdg, c.Home, "/home/db"), c.Folder) << (c.Xdg != nullptr ? c.Xdg : "unset");
    }
    EXPECT_EQ(ScreenshotFolder(nullptr, nullptr, nullptr), fs::path());
    EXPECT_EQ(ScreenshotFolder(there.c_str(), nullptr, nullptr), pictures.Path() / "Ulvaren");
    // This user's own entry stands in for HOME.
    EXPECT_TRUE(ScreenshotFolder(nullptr, nullptr).is_absolute());

    // No folder at all: the key says so and saves nothing anywhere.
    TempDir game;
    WritePlayLevel(game, {});
    GameHarness h(game.Path(), {}, NoText);
    std::ostringstream out;
    std::ostringstream errors;
    TScreenshotKey key([&h]() -> const TBitmap* { return h.P().FBuf().get(); }, fs::path(), out, errors);
    h.App().AddEventHook(key);
    h.Paint();
    h.KeyDown(ScreenshotKey);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(errors.str(), "ulvaren: screenshot not saved: no home folder (HOME is unset, and the user database "
                            "names none)\n");
}

// Started without options, the game sees every event as it would with no
// session at all, F12 included.
TEST(GameSession, WithoutOptionsTheGameSeesWhatItAlwaysSaw)
{
    TempDir game;
    TempDir pictures;
    WritePlayLevel(game, {{100, 72, 1}});
    GameHarness plain(game.Path(), {}, NoText);
    GameHarness hooked(game.Path(), {}, NoText);
    std::ostringstream out;
    TGameSession session(TGameOptions{}, pictures.Path(), out, out);
    session.Attach(hooked.App(), hooked.Form());
    for (GameHarness* h : {&plain, &hooked}) {
        h->Paint();
        h->Tick(2);
        h->Press(vk::Return);
        h->KeyDown(vk::Right);
        h->Tick(20);
        h->Paint();
        h->KeyDown(vk::Up);
        h->KeyDown(ScreenshotKey);
        h->Tick(9);
    }
    EXPECT_EQ(StateOf(hooked.Form()), StateOf(plain.Form()));
    for (int key = 0; key <= 255; ++key) {
        EXPECT_EQ(hooked.P().FKeys()[key], plain.P().FKeys()[key]) << key;
    }
    const std::string printed = out.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << "one screenshot's path: " << printed;
}

#ifndef _WIN32
// Named pipes, file locks and file-size limits are this system's own.
TEST(GameSession, FilesThatCannotBeUsedAreRefusedBeforeAnyWindow)
{
    TempDir dir;
    dir.Write("bad.rep", "tick\ntock\n");
    // A named pipe that nobody reads would keep the game waiting for ever.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.rep").c_str(), 0644), 0);
    // Another game's recording in the making.
    std::ostringstream otherErrors;
    const fs::path other = dir.Path() / "other.rep";
    const auto otherGame = TScriptRecorder::Create(other.string(), otherErrors);
    otherGame->Begin({1, "/games/ulvaren", false});
    otherGame->Delivered(TFormEventKind::Tick, 0, {});
    const auto onDisk = [&other] {
        std::ifstream in(other);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string othersRecording = onDisk();
    struct Case {
        std::optional<std::string> Play;
        std::optional<std::string> Record;
        const char* Fault;
        std::optional<std::string> GameDir = {};
    };
    const Case cases[] = {
        {(dir.Path() / "missing.rep").string(), {}, "cannot read the script"},
        {(dir.Path() / "bad.rep").string(), {}, "bad.rep: line 2: unknown command \"tock\""},
        {{}, (dir.Path() / "no" / "such.rep").string(), "cannot write the recording"},
        {{}, (dir.Path() / "pipe.rep").string(), "pipe.rep\": it is not a regular file"},
        {{}, dir.Path().string(), "it is not a regular file"},
        {{}, other.string(), "other.rep\": another game is recording into it"},
        {{}, {}, "--game-dir \"", (dir.Path() / "no such folder").string()},
        {{}, {}, "is not a folder", (dir.Path() / "bad.rep").string()},
    };
    for (const Case& c : cases) {
        TGameOptions options;
        options.GameDir = c.GameDir;
        options.Play = c.Play;
        options.Record = c.Record;
        std::ostringstream out;
        try {
            TGameSession session(options, dir.Path(), out, out);
            ADD_FAILURE() << c.Fault;
        } catch (const ESessionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Fault), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(onDisk(), othersRecording);
}

// A write cut short by a file-size limit, as by a full disk, leaves the
// recording ending on its last whole line, and the game goes on.
TEST(Recording, CutByAFileSizeLimitEndsOnAWholeLine)
{
    TempDir dir;
    const fs::path file = dir.Path() / "run.rep";
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        std::ostringstream errors;
        const auto recorder = TScriptRecorder::Create(file.string(), errors);
        recorder->Begin({1, "/games/ulvaren", false});
        recorder->Delivered(TFormEventKind::Tick, 0, {});
        // Room for "down Enter" whole and for half of "up Enter".
        const rlimit limit{static_cast<rlim_t>(fs::file_size(file) + 11 + 4),
                           static_cast<rlim_t>(fs::file_size(file) + 11 + 4)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        recorder->Delivered(TFormEventKind::KeyDown, vk::Return, {});
        recorder->Delivered(TFormEventKind::KeyUp, vk::Return, {});
        recorder->Delivered(TFormEventKind::Tick, 0, {});
        recorder->WindowClosed();
        const std::string said = errors.str();
        (void)!::write(report[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string said;
    std::array<char, 256> buffer{};
    for (ssize_t got = 0; (got = ::read(report[0], buffer.data(), buffer.size())) > 0;) {
        said.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the limit ended the game";
    const std::string text = ReadText(file);
    EXPECT_EQ(Commands(text), "tick 1\ndown Enter\n");
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(said, "ulvaren: the recording \"" + file.string() +
                        "\" stopped: File too large; it holds what was recorded before\n");
}

// The header's commands are pasted into a shell from anywhere: the replay
// runner always gets the folder the game read, the game only the one it was
// told, and odd names come through the shell whole and on their line.
#endif

TEST(Recording, HeaderNamesTheCommandsAsRecorded)
{
    struct Case {
        TRecordingOrigin Origin;
        std::string File;
        const char* Replay;
        const char* Watch;
    };
    const Case cases[] = {
#ifdef _WIN32
        // For cmd.exe and PowerShell alike: double quotes where a name needs
        // them, with a folder's closing backslash doubled inside them.
        {{1, "C:\\Program Files\\Ulvaren", false}, "bug.rep",
         "# Replay it with: ulvaren-replay --game-dir \"C:\\Program Files\\Ulvaren\" bug.rep\n",
         "# Watch it with:  ulvaren --play bug.rep\n"},
        {{4, "D:\\Games\\Ulvaren", true}, "runs\\l4.rep",
         "# Replay it with: ulvaren-replay --game-dir D:\\Games\\Ulvaren --level 4 runs\\l4.rep\n",
         "# Watch it with:  ulvaren --game-dir D:\\Games\\Ulvaren --level 4 --play runs\\l4.rep\n"},
        {{1, "E:\\", true}, "it's & a,b.rep", "--game-dir E:\\ \"it's & a,b.rep\"\n",
         "ulvaren --game-dir E:\\ --play \"it's & a,b.rep\"\n"},
        {{1, "E:\\my games\\", true}, "a\nb.rep", "--game-dir \"E:\\my games\\\\\" \"a\\x0Ab.rep\"\n",
         "ulvaren --game-dir \"E:\\my games\\\\\" --play \"a\\x0Ab.rep\"\n"},
#else
        {{1, "/usr/share/games/ulvaren", false}, "bug.rep",
         "# Replay it with: ulvaren-replay --game-dir /usr/share/games/ulvaren bug.rep\n",
         "# Watch it with:  ulvaren --play bug.rep\n"},
        {{4, "/home/me/my level", true}, "runs/l4.rep",
         "# Replay it with: ulvaren-replay --game-dir '/home/me/my level' --level 4 runs/l4.rep\n",
         "# Watch it with:  ulvaren --game-dir '/home/me/my level' --level 4 --play runs/l4.rep\n"},
        {{1, "/tmp/it's", true}, "a\nb.rep", "--game-dir '/tmp/it'\\''s' 'a\\x0Ab.rep'\n",
         "ulvaren --game-dir '/tmp/it'\\''s' --play 'a\\x0Ab.rep'\n"},
#endif
    };
    for (const Case& c : cases) {
        const std::string header = RecordingHeader(c.File, c.Origin);
        EXPECT_TRUE(header.starts_with("# Ulvaren recording, ")) << header;
        EXPECT_NE(header.find(c.Replay), std::string::npos) << header;
        EXPECT_NE(header.find(c.Watch), std::string::npos) << header;
        EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 3) << header;
    }
}

// A session records the folder the game was stood in, as an absolute path,
// whatever the command line named it.
TEST(GameSession, RecordingNamesTheGameFolderAbsolute)
{
    TempDir game;
    WritePlayLevel(game, {{100, 72, 1}});
    const fs::path start = fs::current_path();
    fs::current_path(game.Path().parent_path());
    TGameOptions options;
    options.GameDir = game.Path().filename().string() + "/";
    options.Level = 2;
    options.Record = (game.Path() / "run.rep").string();
    std::ostringstream out;
    {
        TGameSession session(options, game.Path(), out, out);
        fs::current_path(start);
        ASSERT_TRUE(session.GameFolder());
        EXPECT_EQ(*session.GameFolder(), game.Path());
        GameHarness h(*session.GameFolder(), {}, NoText);
        session.Attach(h.App(), h.Form());
    }
    std::ifstream in(game.Path() / "run.rep");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ulvaren-replay --game-dir " + game.Path().string() + " --level 2 "), std::string::npos)
        << text;
    EXPECT_NE(text.find("ulvaren --game-dir " + game.Path().string() + " --level 2 --play "), std::string::npos)
        << text;
}

}  // namespace
}  // namespace ulvaren::test
