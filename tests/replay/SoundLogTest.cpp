// SPDX-License-Identifier: MIT
// The sounds the game starts, read off its state: each trigger in a small
// folder of its own, the bundled solution against its trace, and a trace
// that does not change for the sound log.
#include "ReplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace ulvaren::test {

namespace {

// One entry of a sound log: the event number the sound started on and the sound's name.
struct SoundLine {
    long Event = 0;
    std::string Name;
};

// Reads whitespace-separated pairs of event number and name until a pair fails to parse, so empty
// text gives no lines and anything after a malformed pair is dropped; the one SoundLine is
// refilled each time and copied into the vector.
std::vector<SoundLine> ParseSoundLog(const std::string& text)
{
    std::vector<SoundLine> lines;
    std::istringstream in(text);
    SoundLine line;
    while (in >> line.Event >> line.Name) {
        lines.push_back(line);
    }
    return lines;
}

// Joins the names with single spaces and no leading space, e.g. title then start gives "title
// start", which is how the cases' expectations are written.
std::string Names(const std::vector<SoundLine>& lines)
{
    std::string names;
    for (const SoundLine& line : lines) {
        names += (names.empty() ? "" : " ") + line.Name;
    }
    return names;
}

// Kept in binary mode so the two traces are compared byte for byte; only the test under
// ULVAREN_GAME_DIR uses it, hence the attribute.
[[maybe_unused]] std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The play level's second screen: the floor alone.
void AddScreen(const TempDir& dir, const std::string& level)
{
    // The whole level file is read into memory before Write replaces it, so the new screen is
    // appended after every screen already there.
    std::vector<uint8_t> bytes;
    std::ifstream in(dir.Path() / level, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    const std::vector<uint8_t> more = ScreenRecord(FloorTiles(1), {});
    bytes.insert(bytes.end(), more.begin(), more.end());
    dir.Write(level, bytes);
}

// The opening each script shares: one tick on the title, Enter pressed and released to start, then
// two ticks of play before the case's own commands.
const char* const Start = "tick 1\ndown Enter\ntick 1\nup Enter\ntick 2\n";

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

}  // namespace

TEST(SoundLog, EachTriggerInAFolderOfItsOwn)
{
    // Each kind picks the level files written into the case's folder.
    enum class Folder { Empty, Enemy, Touch, TwoScreens, TwoLevels, NoLevel };
    struct Case {
        const char* Name;
        Folder Kind;
        std::string Script;
        const char* Expected;
    };
    const std::vector<Case> cases = {
        {"title tune only", Folder::Empty, "tick 5\n", "title"},
        {"start", Folder::Empty, Start, "title start"},
        {"no start without a first level", Folder::NoLevel, "down Enter\ntick 3\n", "title"},
        {"one jump", Folder::Empty, std::string(Start) + "down Up\ntick 1\nup Up\ntick 60\n", "title start jump"},
        // The ledge above stops each rise after a few pixels: he is down
        // and up again every dozen ticks.
        {"Up held jumps again after each landing", Folder::Empty, std::string(Start) + "down Up\ntick 100\n",
         "title start jump jump jump jump jump jump jump jump"},
        {"a paint lands him, no paint is heard", Folder::Empty,
         std::string(Start) + "down Up\ntick 1\nup Up\npaint 60\ntick 3\n", "title start jump"},
        {"two shots", Folder::Empty, std::string(Start) + "down Space\ntick 1\nup Space\ntick 60\ndown Space\ntick 1\n",
         "title start shot shot"},
        // A paint is an update too: a shot lasts 25 ticks and their paints, so
        // Space held fires anew on the 1st, 26th and 51st tick, each time right
        // after a paint ended the shot before.
        {"Space held, ticks and paints alternating", Folder::Empty,
         std::string(Start) + "down Space\n" + Repeat("tick 1\npaint 1\n", 60), "title start shot shot shot"},
        {"the shot kills, the enemy lies still", Folder::Enemy,
         std::string(Start) + "down Space\ntick 1\nup Space\ntick 40\n", "title start shot enemyhit enemydies"},
        {"touched, the hero dies once", Folder::Touch, std::string(Start) + "tick 40\n", "title start herodies"},
        {"next screen", Folder::TwoScreens, std::string(Start) + "down Right\ntick 270\n", "title start screen"},
        {"next level", Folder::TwoLevels, std::string(Start) + "down Right\ntick 270\n", "title start level"},
        {"every level done", Folder::Empty, std::string(Start) + "down Right\ntick 270\n", "title start won"},
    };
    // Each case gets a fresh folder, so no level file or log from one case reaches the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        WriteTitlePicture(dir);
        switch (c.Kind) {
        case Folder::Enemy:
            WritePlayLevel(dir, {{200, 144, 1}});
            break;
        case Folder::Touch:
            WritePlayLevel(dir, {{10, 144, 1}});
            break;
        case Folder::NoLevel:
            WritePlayLevel(dir, {});
            // The level is written and then its file removed, leaving a folder with the title
            // picture but no first level, so Enter has nothing to start.
            fs::remove(dir.Path() / "LEVEL1.SF!");
            break;
        case Folder::TwoScreens:
            WritePlayLevel(dir, {});
            AddScreen(dir, "LEVEL1.SF!");
            break;
        case Folder::TwoLevels:
            WritePlayLevel(dir, {});
            // A second level of one floor screen, which the hero reaches by walking right off the
            // first.
            dir.Write("LEVEL2.SF!", ScreenRecord(FloorTiles(1), {}));
            break;
        case Folder::Empty:
            WritePlayLevel(dir, {});
            break;
        }
        // With "--sounds -" the log is written to standard output, which is why run.Out is parsed
        // as the log.
        const ReplayOutcome run =
            RunReplayWith({"--game-dir", dir.Path().string(), "--sounds", "-", "-"}, c.Script);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(Names(ParseSoundLog(run.Out)), c.Expected);
    }
}

TEST(SoundLog, ShotAndKillShareTheirEventAndTheTuneStartsWithTheWindow)
{
    TempDir dir;
    WriteTitlePicture(dir);
    WritePlayLevel(dir, {{200, 144, 1}});
    const ReplayOutcome run = RunReplayWith({"--game-dir", dir.Path().string(), "--sounds", "-", "-"},
                                            std::string(Start) + "down Space\ntick 1\nup Space\ntick 40\n");
    const std::vector<SoundLine> lines = ParseSoundLog(run.Out);
    // Five sounds in order: title, start, shot, enemyhit, enemydies.
    ASSERT_EQ(lines.size(), 5U) << run.Out;
    EXPECT_EQ(lines[0].Event, 1);  // the window's creation
    // The shot and the enemy's hit are started on the same event.
    EXPECT_EQ(lines[2].Event, lines[3].Event);
    // The death countdown runs 15 more ticks after the kill's own, and the
    // key let go between is an event too.
    EXPECT_EQ(lines[4].Event - lines[3].Event, 16);
}

TEST(SoundLog, BadSoundLogFileIsAUsageError)
{
    TempDir dir;
    WritePlayLevel(dir, {});
    // The log's folder does not exist, so the file cannot be opened.
    const ReplayOutcome run = RunReplayWith(
        {"--game-dir", dir.Path().string(), "--sounds", (dir.Path() / "no" / "such" / "log").string(), "-"}, "tick\n");
    // Exit status 2 marks a usage error, as against 0 for a run that played through.
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("sound log"), std::string::npos) << run.Err;
}

#ifdef ULVAREN_GAME_DIR
// The bundled solution, played with its trace and its sound log side by side:
// every sound where the state says it starts, and nowhere else.
TEST(SoundLog, BundledSolutionSoundsWhereTheStateSays)
{
    TempDir out;
    const std::string script = ULVAREN_SOLUTION;
    // The same solution is played twice, once without and once with a sound log, to show the log
    // does not change the run.
    const ReplayOutcome plain = RunReplayWith(
        {"--game-dir", ULVAREN_GAME_DIR, "--trace", (out.Path() / "plain.trace").string(), script});
    const ReplayOutcome heard =
        RunReplayWith({"--game-dir", ULVAREN_GAME_DIR, "--trace", (out.Path() / "heard.trace").string(), "--sounds",
                       (out.Path() / "sounds.log").string(), script});
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    ASSERT_EQ(heard.Status, 0) << heard.Err;
    const std::string trace = ReadText(out.Path() / "plain.trace");
    EXPECT_EQ(ReadText(out.Path() / "heard.trace"), trace);

    // A multimap, since one event can start several sounds, such as a shot and the hit it makes.
    std::multimap<long, std::string> heardAt;
    for (const SoundLine& line : ParseSoundLog(ReadText(out.Path() / "sounds.log"))) {
        heardAt.emplace(line.Event, line.Name);
    }
    const auto count = [&heardAt](const std::string& name) {
        return std::count_if(heardAt.begin(), heardAt.end(), [&](const auto& s) { return s.second == name; });
    };
    // True when the named sound starts on exactly that event; equal_range gives every sound logged
    // there.
    const auto heardOn = [&heardAt](long event, const std::string& name) {
        const auto [from, to] = heardAt.equal_range(event);
        return std::any_of(from, to, [&](const auto& s) { return s.second == name; });
    };

    std::istringstream lines(trace);
    std::string text;
    bool wasRising = false;
    long levelChanges = 0;
    long jumps = 0;
    Json before;
    // Each trace line is one JSON object carrying the event's index in "i" and its kind in "ev".
    while (std::getline(lines, text)) {
        const Json now = ParseJson(text);
        const long event = static_cast<long>(now["i"].Int());
        const std::string kind = now["ev"].Text;
        // Paints start no sound, and they are skipped so they do not disturb the rising state
        // carried between updates.
        if (kind == "paint") {
            EXPECT_EQ(heardAt.count(event), 0U) << "a sound on the paint of event " << event;
            continue;
        }
        // A rise is a jump in progress with upward velocity; a tick where the rise begins after a
        // tick without one must carry a jump sound on that same event.
        const bool rising = now["FHeroJump"].Bool && now["FVelY"].Number < 0.0;
        if (kind == "tick" && rising && !wasRising) {
            EXPECT_TRUE(heardOn(event, "jump")) << "no jump sound at event " << event;
            ++jumps;
        }
        wasRising = rising;
        // The Has check skips the first line, where before is still empty; a screen number that
        // changes while playing must come with either the level or the won sound.
        if (before.Has("FSceNum") && before["FSceNum"].Int() != now["FSceNum"].Int() &&
            before["FState"].Text == "gsPlaying") {
            EXPECT_TRUE(heardOn(event, "level") || heardOn(event, "won")) << "level change at event " << event;
            ++levelChanges;
        }
        before = now;
    }
    EXPECT_GT(jumps, 0);
    EXPECT_EQ(count("jump"), jumps);
    EXPECT_EQ(count("title"), 1);
    EXPECT_EQ(count("start"), 1);
    EXPECT_EQ(count("herodies"), 0);
    EXPECT_EQ(count("won"), 1);
    // Every level change seen in the trace is matched by exactly one level or won sound, and the
    // final one is the single won.
    EXPECT_EQ(count("level") + count("won"), levelChanges);
    EXPECT_EQ(count("enemyhit"), count("enemydies"));
}
#endif

}  // namespace ulvaren::test
