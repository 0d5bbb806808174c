// SPDX-License-Identifier: MIT
// The settings file: where it lives, what a file sets, a damaged file told
// line by line and never rewritten, writing and reading back, and the command
// line over the file.
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <unistd.h>

namespace ulvaren {
namespace {

namespace fs = std::filesystem;

class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep this folder apart from other tests and from
        // parallel runs.
        FFolder = fs::temp_directory_path() / ("ulvaren-settings-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an earlier run left under the same name.
        fs::remove_all(FFolder);
        fs::create_directories(FFolder);
    }
    void TearDown() override { fs::remove_all(FFolder); }

    fs::path Write(const std::string& text)
    {
        const fs::path path = FFolder / "settings.ini";
        // Binary mode writes "\r\n" in the test texts as they are, so line-end handling is tested
        // on the real bytes.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path FFolder;
};

// Reads the file byte for byte, so a file that must stay unchanged can be compared exactly.
std::string Slurp(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

constexpr uint16_t PauseKey = 19;
// F1 to F12 are taken as consecutive codes, so F1 + 11 is F12 and F1 + 10 is F11, as in the test
// at 888.
constexpr uint16_t F12 = vk::F1 + 11;

// The settings as the README's tables and its settings section give them,
// written out here rather than taken from the code under test: a 640x400
// window, the keys and pad buttons of the keys table (Z starts the game as a
// key of its own, not through the start action), a dead zone of 8000, every
// sound at full volume and on, and "Game Over" ends the program.
TSettings DocumentedDefaults()
{
    TSettings s;
    s.Window = {2, false, false};
    // One list of key chords per action, in action order. The second field of {vk::Return, true}
    // marks the chord written "Alt+Return" in the file, as the test of "fullscreen = F11
    // Alt+Return" shows.
    s.Controls.Keys = {{
        {{vk::Left}},
        {{vk::Right}},
        {{vk::Up}},
        {{vk::Space}},
        {{vk::Return}},
        {{vk::Escape}},
        {{PauseKey}, {'P'}},
        {{vk::Return, true}},
        {{F12}},
    }};
    using P = TPadControl;
    // The two trailing empty lists are actions with no pad button by default.
    s.Controls.Pad = {{{P::DpadLeft}, {P::DpadRight}, {P::South}, {P::West, P::East}, {P::Start}, {P::Back},
                       {P::Guide}, {}, {}}};
    s.Controls.DeadZone = 8000;
    s.EndOfGame = TEndOfGame::Quit;
    s.Volume = 100;
    s.Mute = false;
    return s;
}

// Compares field by field, with the action's name in the trace, so a failure names the exact
// setting that differs.
void ExpectSettings(const TSettings& settings, const TSettings& expected)
{
    EXPECT_EQ(settings.Window.Scale, expected.Window.Scale);
    EXPECT_EQ(settings.Window.IntegerScale, expected.Window.IntegerScale);
    EXPECT_EQ(settings.Window.Fullscreen, expected.Window.Fullscreen);
    for (std::size_t a = 0; a < ActionCount; ++a) {
        SCOPED_TRACE(ActionName(static_cast<TAction>(a)));
        EXPECT_EQ(settings.Controls.Keys[a], expected.Controls.Keys[a]);
        EXPECT_EQ(settings.Controls.Pad[a], expected.Controls.Pad[a]);
    }
    EXPECT_EQ(settings.Controls.DeadZone, expected.Controls.DeadZone);
    EXPECT_EQ(settings.EndOfGame, expected.EndOfGame);
    EXPECT_EQ(settings.Volume, expected.Volume);
    EXPECT_EQ(settings.Mute, expected.Mute);
}

void ExpectDefaults(const TSettings& settings)
{
    ExpectSettings(settings, DocumentedDefaults());
}

TEST(SettingsPath, FollowsTheConfigurationFolder)
{
    EXPECT_EQ(SettingsPath("/x/conf", "/home/p"), fs::path("/x/conf/ulvaren/settings.ini"));
    EXPECT_EQ(SettingsPath(nullptr, "/home/p"), fs::path("/home/p/.config/ulvaren/settings.ini"));
    // An empty value falls back to the home folder, the same as an unset one.
    EXPECT_EQ(SettingsPath("", "/home/p"), fs::path("/home/p/.config/ulvaren/settings.ini"));
    // A relative folder in the variable is not one the base-directory rules allow.
    EXPECT_EQ(SettingsPath("conf", "/home/p"), fs::path("/home/p/.config/ulvaren/settings.ini"));
}

TEST(Settings, DefaultsAreTheGameAsItAlwaysWas)
{
    // A default-built TSettings must equal the settings written out by hand above.
    ExpectDefaults(TSettings{});
    // The buttons of the README's gamepad column; the stick always walks.
    const TPadMap pad{vk::Left, vk::Right, vk::Up, vk::Space, vk::Space, vk::Return, vk::Escape, PauseKey, 0, 0, 0,
                      0,        0,         vk::Left, vk::Right};
    // PadMapOf turns the per-action pad lists into the fixed button-to-key table the game reads.
    EXPECT_EQ(PadMapOf(TSettings{}.Controls), pad);
}

TEST_F(SettingsFolder, NoFileGivesTheDefaultsSilently)
{
    std::ostringstream errors;
    // A missing file writes nothing to the error stream.
    ExpectDefaults(ReadSettings(FFolder / "none.ini", errors));
    EXPECT_EQ(errors.str(), "");
}

TEST_F(SettingsFolder, AFileSetsWhatItNames)
{
    std::ostringstream errors;
    const TSettings settings = ReadSettings(Write("# comment\n"
                                                  "[window]\r\n"
                                                  "  scale = 3  \n"
                                                  "; scale = 5, a comment too\n"
                                                  "  ;fullscreen = true\n"
                                                  "integer_scale=true\n"
                                                  "[keys]\n"
                                                  "jump = W, Up\n"
                                                  "fullscreen = F11 Alt+Return\n"
                                                  "screenshot =\n"
                                                  "[pad]\n"
                                                  "jump = y\n"
                                                  "dead_zone = 12000\n"
                                                  "[sound]\n"
                                                  "volume = 40\n"
                                                  "mute = true\n"
                                                  "[game]\n"
                                                  "end = title\n"),
                                            errors);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(settings.Window.Scale, 3);
    EXPECT_TRUE(settings.Window.IntegerScale);
    // The only line that sets fullscreen starts with ';' after its indent, so it counts as a
    // comment and fullscreen stays false.
    EXPECT_FALSE(settings.Window.Fullscreen) << "set only on a comment line";
    EXPECT_EQ(settings.Controls.KeysOf(TAction::Jump), (std::vector<TKeyChord>{{'W'}, {vk::Up}}));
    EXPECT_EQ(settings.Controls.KeysOf(TAction::Fullscreen),
              (std::vector<TKeyChord>{{vk::F1 + 10}, {vk::Return, true}}));
    // An empty value leaves the action with no keys at all; it does not fall back to the default.
    EXPECT_TRUE(settings.Controls.KeysOf(TAction::Screenshot).empty());
    EXPECT_EQ(settings.Controls.PadOf(TAction::Jump), std::vector<TPadControl>{TPadControl::North});
    EXPECT_EQ(settings.Controls.DeadZone, 12000);
    EXPECT_EQ(settings.EndOfGame, TEndOfGame::Title);
    EXPECT_EQ(settings.Volume, 40);
    EXPECT_TRUE(settings.Mute);
    // What the file leaves out keeps its default.
    EXPECT_EQ(settings.Controls.KeysOf(TAction::Left), std::vector<TKeyChord>{{vk::Left}});
}

TEST_F(SettingsFolder, EachFaultIsOneLineNamingFileLineAndKeyAndTheDefaultIsUsed)
{
    struct Case {
        std::string Text;
        std::string Line;  // what standard error must hold, after the file's name
    };
    // Each expected line is matched as a prefix, so some cases stop before the message's tail.
    const std::vector<Case> cases = {
        {"[window]\nscale = 9\n", ":2: [window] scale: \"9\" is not a whole number from 1 to 8; the default is used"},
        {"[window]\nscale = 3\nscale = big\n", ":3: [window] scale: \"big\" is not a whole number"},
        {"[window]\nfullscreen = maybe\n", ":2: [window] fullscreen: \"maybe\" is neither true nor false"},
        {"[keys]\n\njump = Spce\n", ":3: [keys] jump: \"Spce\" is not the name of a key; the default is used"},
        {"[pad]\nshoot = z\n", ":2: [pad] shoot: \"z\" is not the name of a pad button"},
        {"[game]\nend = later\n", ":2: [game] end: \"later\" is neither quit nor title"},
        {"[sound]\nvolume = 101\n", ":2: [sound] volume: \"101\" is not a whole number from 0 to 100"},
        {"[window]\nzoom = 2\n", ":2: [window] zoom: no such setting; passed over"},
        {"scale = 2\n", ":1: [] scale: no such setting"},
        {"[window]\nscale\n", ":2: \"scale\": not a line of the form key = value"},
        {"[keys]\njump = \x01\n", ":2: [keys] jump: \"\\x01\" is not the name of a key"},
    };
    for (const Case& c : cases) {
        const fs::path path = Write(c.Text);
        std::ostringstream errors;
        // Every case leaves the whole result at the defaults; a bad value is never half applied.
        ExpectDefaults(ReadSettings(path, errors));
        const std::string told = errors.str();
        // Position 0 means the message starts with the program name, then the file path, then the
        // case's text.
        EXPECT_EQ(told.find("ulvaren: " + path.string() + c.Line), 0U) << told;
        // Exactly one newline means exactly one reported line per fault.
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        // Reading a damaged file must never rewrite it.
        EXPECT_EQ(Slurp(path), c.Text) << "the damaged file was changed";
    }
}

TEST_F(SettingsFolder, AKeyBoundToTwoActionsIsToldOnTheLineThatBoundIt)
{
    const std::pair<std::string, std::string> cases[] = {
        // P pauses by default; bound to jump as well, it jumps.
        {"[keys]\njump = W P\n", ":2: [keys] jump: \"P\" is bound to jump and pause; it does jump\n"},
        {"[keys]\nquit = Q\n\nleft = Q\n", ":4: [keys] left: \"Q\" is bound to left and quit; it does left\n"},
    };
    for (const auto& [text, line] : cases) {
        const fs::path path = Write(text);
        std::ostringstream errors;
        const TSettings settings = ReadSettings(path, errors);
        EXPECT_EQ(errors.str(), "ulvaren: " + path.string() + line);
        // With "jump = W P", routing P gives vk::Up, the key jump uses by default. In the other
        // case P still routes to PauseCode.
        EXPECT_EQ(TKeyMap(settings.Controls).Route('P', false), text.find("W P") != std::string::npos ? vk::Up : PauseCode);
    }
}

TEST_F(SettingsFolder, AFileThatIsNoSettingsFileGivesOneLineAndTheDefaults)
{
    const fs::path folder = FFolder / "folder.ini";
    fs::create_directory(folder);
    const fs::path large = Write(std::string(70 * 1024, '#'));
    std::vector<std::pair<fs::path, std::string>> cases = {
        {folder, "is a folder, not a settings file"},
        {large, "is larger than a settings file can be"},
    };
#ifndef _WIN32
    // Windows has no named pipe in a folder to stand for the file.
    const fs::path pipe = FFolder / "pipe.ini";
    // A named pipe stands for a file that is neither a folder nor a regular file.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    cases.emplace_back(pipe, "is not a plain file");
#endif
    for (const auto& [path, why] : cases) {
        std::ostringstream errors;
        ExpectDefaults(ReadSettings(path, errors));
        EXPECT_EQ(errors.str().find("ulvaren: " + path.string() + ": " + why), 0U) << errors.str();
        // "the default settings are used\n" is 30 characters long, so finding it at size - 30
        // shows the message ends with it.
        EXPECT_EQ(errors.str().find("the default settings are used\n"), errors.str().size() - 30) << errors.str();
    }
}

// The written file is read back, and must match field by field with no messages.
TEST_F(SettingsFolder, WrittenSettingsReadBackTheSameWithEveryKeyCommented)
{
    TSettings settings;
    settings.Window.Scale = 4;
    settings.Window.Fullscreen = true;
    settings.Controls.Keys[static_cast<std::size_t>(TAction::Shoot)] = {{'X'}, {vk::Control}, {'7'}};
    settings.Controls.Pad[static_cast<std::size_t>(TAction::Pause)] = {};
    settings.EndOfGame = TEndOfGame::Title;
    settings.Window.IntegerScale = true;
    settings.Controls.Pad[static_cast<std::size_t>(TAction::Jump)] = {TPadControl::North, TPadControl::DpadUp};
    settings.Controls.DeadZone = 12000;
    settings.Volume = 35;
    settings.Mute = true;
    // The "made" folder does not exist yet, so WriteSettings must create it.
    const fs::path path = FFolder / "made" / "settings.ini";
    WriteSettings(path, settings);

    std::ostringstream errors;
    TSettings expected = DocumentedDefaults();
    expected.Window.Scale = 4;
    expected.Window.Fullscreen = true;
    expected.Controls.Keys[static_cast<std::size_t>(TAction::Shoot)] = {{'X'}, {vk::Control}, {'7'}};
    expected.Controls.Pad[static_cast<std::size_t>(TAction::Pause)] = {};
    expected.EndOfGame = TEndOfGame::Title;
    expected.Window.IntegerScale = true;
    expected.Controls.Pad[static_cast<std::size_t>(TAction::Jump)] = {TPadControl::North, TPadControl::DpadUp};
    expected.Controls.DeadZone = 12000;
    expected.Volume = 35;
    expected.Mute = true;
    ExpectSettings(ReadSettings(path, errors), expected);
    EXPECT_EQ(errors.str(), "");
    // Every key line has a comment line above it.
    std::istringstream lines(Slurp(path));
    std::string line;
    std::string before;
    int keys = 0;
    while (std::getline(lines, line)) {
        // A key line is any line that is not empty, not a comment and not a section header.
        if (!line.empty() && line[0] != '#' && line[0] != '[') {
            ++keys;
            EXPECT_EQ(before.substr(0, 2), "# ") << line;
        }
        before = line;
    }
    // The written file holds 25 key lines, each one checked for a comment line above it.
    EXPECT_EQ(keys, 25);
    // Nothing of the temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFolder, WritingReplacesTheFileWhole)
{
    const fs::path path = Write("[window]\nscale = 5\n");
    TSettings settings;
    settings.Window.Scale = 6;
    WriteSettings(path, settings);
    std::ostringstream errors;
    EXPECT_EQ(ReadSettings(path, errors).Window.Scale, 6);
    // A folder in the way is told, and leaves nothing behind.
    const fs::path blocked = FFolder / "blocked";
    // A non-empty folder stands where the file should go, so replacing it must fail.
    fs::create_directories(blocked / "settings.ini" / "x");
    EXPECT_ANY_THROW(WriteSettings(blocked / "settings.ini", settings));
    // Only the settings.ini folder is left in "blocked"; no temporary file stays behind after the
    // failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(blocked), fs::directory_iterator()), 1);
}

TEST(Settings, TheCommandLineOverridesTheFile)
{
    TSettings settings;
    settings.Window.Scale = 4;
    TGameOptions options;
    // Options left unset change nothing, so the scale from the file stays 4.
    ApplyOptions(settings, options);
    EXPECT_EQ(settings.Window.Scale, 4);
    options.Scale = 1;
    options.Fullscreen = true;
    options.IntegerScale = true;
    options.Mute = true;
    // Every option that is set replaces the file's value.
    ApplyOptions(settings, options);
    EXPECT_TRUE(settings.Mute);
    EXPECT_EQ(settings.Window.Scale, 1);
    EXPECT_TRUE(settings.Window.Fullscreen);
    EXPECT_TRUE(settings.Window.IntegerScale);
}

}  // namespace
}  // namespace ulvaren
