// SPDX-License-Identifier: MIT
// The settings file as the player keeps it: what --write-settings leaves
// alone, a byte order mark, a file kept elsewhere behind a link, no home
// folder, and lines that bind a key or button again and again.
#include "GameHarness.h"
#include "app/GameRun.h"
#include "app/Settings.h"
#include "platform/UserHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace ulvaren::test {
namespace {

// What --write-settings does: read the file, then write it.
TGameReply WriteSettingsOver(const fs::path& path)
{
    std::ostringstream errors;
    const TSettingsRead read = ReadSettingsFile(path, errors);
    return WriteSettingsFile(path, read.Settings, read.ReadWhole);
}

TEST(SettingsFile, WriteSettingsLeavesAFileItCouldNotReadAsItIs)
{
    TempDir dir;
    struct Case {
        const char* Name;
        std::function<fs::path()> Make;
        bool AsNobody = false;  // root reads any file
    };
    const Case cases[] = {
        {"larger than a settings file", [&dir] { return dir.Write("large.ini", std::string(70 * 1024, '#')); }},
#ifndef _WIN32
        {"a named pipe",
         [&dir] {
             const fs::path pipe = dir.Path() / "pipe.ini";
             EXPECT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
             return pipe;
         }},
        {"unreadable",
         [&dir] {
             const fs::path path = dir.Write("unreadable.ini", std::string("[window]\nscale = 3\n"));
             fs::permissions(path, fs::perms::none);
             return path;
         },
         true},
#endif
    };
    std::string notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path path = c.Make();
        const auto before = fs::status(path).type() == fs::file_type::regular ? fs::file_size(path) : 0;
        const auto check = [&] {
            const TGameReply reply = WriteSettingsOver(path);
            EXPECT_EQ(reply.ExitStatus, 2);
            EXPECT_TRUE(reply.ToStderr);
            EXPECT_EQ(reply.Text, "ulvaren: settings not written: " + path.string() +
                                      " is left as it is, as it could not be read\n");
        };
        if (c.AsNobody) {
            notRun = RunWithoutRoot(check);
        } else {
            check();
        }
        EXPECT_EQ(fs::status(path).type() == fs::file_type::regular ? fs::file_size(path) : 0, before);
    }
    // A file that is not there yet, or a damaged one read whole, is written.
    for (const fs::path& path : {dir.Path() / "new.ini", dir.Write("damaged.ini", std::string("[window]\nscale = 9\n"))}) {
        EXPECT_EQ(WriteSettingsOver(path).ExitStatus, 0) << path;
        std::ostringstream errors;
        ReadSettings(path, errors);
        EXPECT_EQ(errors.str(), "") << path;
    }
    if (!notRun.empty()) {
        GTEST_SKIP() << "the unreadable file was not tried: " << notRun;
    }
}

TEST(SettingsFile, AByteOrderMarkIsTheTextItMarks)
{
    std::ostringstream errors;
    const TSettings settings = ParseSettings("\xEF\xBB\xBF[window]\r\nscale = 3\r\n", "s.ini", errors);
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(settings.Window.Scale, 3);
}

#ifndef _WIN32
// Settings kept with the player's other files, linked from where the game
// looks: written through the link, which stays.
TEST(SettingsFile, ALinkedFileIsWrittenThroughTheLink)
{
    TempDir dir;
    const fs::path kept = dir.Write("dotfiles/ulvaren.ini", std::string("[window]\nscale = 2\n"));
    const fs::path path = dir.Path() / "config" / "ulvaren" / "settings.ini";
    fs::create_directories(path.parent_path());
    fs::create_symlink("../../dotfiles/ulvaren.ini", path);
    TSettings settings;
    settings.Window.Scale = 5;
    WriteSettings(path, settings);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    std::ostringstream errors;
    EXPECT_EQ(ReadSettings(kept, errors).Window.Scale, 5);
    EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1);
}
#endif

// Without a home folder the settings would follow the folder the game was
// started in.
TEST(SettingsFile, NoHomeFolderIsNoSettingsPath)
{
    EXPECT_EQ(SettingsPath(nullptr, nullptr), fs::path());
    EXPECT_EQ(SettingsPath(nullptr, ""), fs::path());
    EXPECT_EQ(SettingsPath("conf", "home"), fs::path());
    EXPECT_EQ(SettingsPath("/x/conf", nullptr), fs::path("/x/conf/ulvaren/settings.ini"));
    // Without HOME the user database says, as it does for a login.
    EXPECT_EQ(HomeFolder("/home/p"), "/home/p");
#ifndef _WIN32
    EXPECT_TRUE(fs::path(HomeFolder(nullptr)).is_absolute()) << HomeFolder(nullptr);
    EXPECT_EQ(HomeFolder(""), HomeFolder(nullptr));
#endif
}

std::string Repeated(const std::string& word, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += word + " ";
    }
    return text;
}

TEST(SettingsFile, BindingsGivenAgainAreToldOnceWithTheirCount)
{
    struct Case {
        const char* Name;
        std::string Text;
        std::string Told;
    };
    const Case cases[] = {
        {"a pad button bound to two actions", "[pad]\nshoot = a\n",
         "ulvaren: s.ini:2: [pad] shoot: \"a\" is bound to jump and shoot; it does jump\n"},
        {"a pad button given to two actions", "[pad]\nquit = left-shoulder\npause = left-shoulder guide\n",
         "ulvaren: s.ini:3: [pad] pause: \"left-shoulder\" is bound to quit and pause; it does quit\n"},
        {"a key named three times", "[keys]\njump = W W W\n",
         "ulvaren: s.ini:2: [keys] jump: \"W\" is named 3 times; once is enough\n"},
        // 60 KiB of one key: told in three lines, and read at once.
        {"a key named thousands of times for two actions",
         "[keys]\njump = " + Repeated("W", 3600) + "\nshoot = " + Repeated("W", 3600) + "\n",
         "ulvaren: s.ini:2: [keys] jump: \"W\" is named 3600 times; once is enough\n"
         "ulvaren: s.ini:3: [keys] shoot: \"W\" is named 3600 times; once is enough\n"
         "ulvaren: s.ini:3: [keys] shoot: \"W\" is bound to jump and shoot; it does jump\n"},
        {"a value of 60,000 digits", "[window]\nscale = " + std::string(60000, '7') + "\n",
         "ulvaren: s.ini:2: [window] scale: \"" + std::string(60, '7') +
             "...\" is not a whole number from 1 to 8; the default is used\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ostringstream errors;
        const auto start = std::chrono::steady_clock::now();
        const TSettings settings = ParseSettings(c.Text, "s.ini", errors);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(errors.str(), c.Told);
        for (const auto& keys : settings.Controls.Keys) {
            EXPECT_LE(keys.size(), 3U);
        }
    }
}

}  // namespace
}  // namespace ulvaren::test
