// SPDX-License-Identifier: MIT
// The file services serving a folder held in memory: names are found, and
// faults told, as the file system would, and a game played from the set is
// the game played from the disk.
#include "ReplayFixture.h"
#include "Runner.h"
#include "platform/Errors.h"
#include "platform/FileSet.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ulvaren::test {
namespace {

TFileSet SmallSet()
{
    TFileSet set("/game");
    set.Put("LEVEL1.SF!", "level");
    set.Put("SPRITES.NEW/hero01.IMG", "hero");
    set.Put("SPRITES.NEW/Wolf.img", "wolf");
    return set;
}

TEST(FileSet, NamesAreFoundAsOnTheFileSystem)
{
    TFileSet set = SmallSet();
    const TFileSetInstall served(set);
    struct Case {
        const char* Name;
        bool Exists;
        const char* Bytes;  // null: not a file
    };
    const Case cases[] = {
        {"LEVEL1.SF!", true, "level"},  // relative to the current folder, the root
        {"/game/LEVEL1.SF!", true, "level"},
        {"/game\\\\SPRITES.NEW\\hero01.IMG", true, "hero"},  // joined as the game joins names
        {"sprites.new/WOLF.IMG", true, "wolf"},              // letter case matched
        {"SPRITES.NEW/./../LEVEL1.SF!", true, "level"},
        {"SPRITES.NEW", true, nullptr},
        {"/", true, nullptr},
        {"LEVEL2.SF!", false, nullptr},
        {"/etc/passwd", false, nullptr},  // nothing beyond the set
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.Name), c.Exists) << c.Name;
        if (c.Bytes != nullptr) {
            EXPECT_EQ(ReadWholeFile(c.Name), c.Bytes) << c.Name;
        }
    }
    set.Put("SPRITES.NEW/hero01.IMG", "replaced");
    EXPECT_EQ(ReadWholeFile("SPRITES.NEW/hero01.IMG"), "replaced");
}

// Data made on a case-blind system may hold names that differ only in case:
// the one taken is the first in name order, whatever order the folder lists
// them in, so a game plays the same from the disk and from a set.
TEST(FileSet, OfNamesAlikeIgnoringCaseTheFirstInNameOrderIsTaken)
{
    const std::pair<const char*, const char*> files[] = {
        {"Wolf.img", "first"}, {"wolf.IMG", "lower"}, {"wOLF.img", "mixed"}, {"WOLF.IMGX", "longer"}};
    const TempDir disk;
    TFileSet set("/game");
    for (const auto& [name, bytes] : files) {
        disk.Write(std::string("SPRITES.NEW/") + name, std::string(bytes));
        set.Put(std::string("SPRITES.NEW/") + name, bytes);
    }
    EXPECT_EQ(ReadWholeFile((disk.Path() / "sprites.new/WOLF.IMG").string()), "first");
    const TFileSetInstall served(set);
    EXPECT_EQ(ReadWholeFile("sprites.new/WOLF.IMG"), "first");
    EXPECT_EQ(ResolvePath("sprites.new\\wolf.img"), "SPRITES.NEW/Wolf.img");
    EXPECT_FALSE(FileExists("SPRITES.NEW/WOLF.IM"));
}

TEST(FileSet, FaultsAreTheFileSystemsOwn)
{
    TFileSet set = SmallSet();
    const TFileSetInstall served(set);
    struct Case {
        const char* Name;
        std::string Message;
    };
    const Case cases[] = {
        {"LEVEL2.SF!", "Cannot open file \"LEVEL2.SF!\". No such file or directory"},
        {"SPRITES.NEW", "Cannot open file \"SPRITES.NEW\". It is not a regular file."},
    };
    for (const Case& c : cases) {
        try {
            TFileStream stream(c.Name);
            ADD_FAILURE() << c.Name << " opened";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.what(), c.Message);
        }
    }
    TFileStream stream("LEVEL1.SF!");
    std::string buffer(8, '\0');
    EXPECT_THROW(stream.ReadBuffer(buffer.data(), 8), EReadError);
    EXPECT_EQ(buffer.substr(0, 5), "level");
    EXPECT_EQ(stream.Position(), 5);
}

TEST(FileSet, TheCurrentFolderIsTheSetsWhileItIsInstalled)
{
    const std::string disk = GetCurrentDir();
    {
        TFileSet set = SmallSet();
        const TFileSetInstall served(set);
        EXPECT_EQ(GetCurrentDir(), "/game");
        EXPECT_TRUE(SetCurrentDir("/game\\\\sprites.new"));
        EXPECT_EQ(GetCurrentDir(), "/game/SPRITES.NEW");
        EXPECT_EQ(ReadWholeFile("hero01.IMG"), "hero");
        EXPECT_TRUE(DirectoryExists(".."));
        EXPECT_EQ(FolderFault("."), "");
        EXPECT_NE(FolderFault("hero01.IMG"), "");
        EXPECT_FALSE(SetCurrentDir("hero01.IMG"));
        EXPECT_FALSE(SetCurrentDir(disk));
        EXPECT_EQ(GetCurrentDir(), "/game/SPRITES.NEW");
        EXPECT_THROW(TFileSetInstall another(set), std::logic_error);
    }
    EXPECT_EQ(GetCurrentDir(), disk);
    EXPECT_EQ(InstalledFileSet(), nullptr);
}

#ifdef ULVAREN_GAME_DIR
// The data files of a game folder, put in a set.
TFileSet InMemory(const fs::path& folder)
{
    TFileSet set("/in-memory/game");
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        const std::string ending = entry.path().extension().string();
        if (entry.is_regular_file() && (name.starts_with("SPRITES.NEW/") || ending == ".PIC" || ending == ".SF!" ||
                                        ending == ".STF" || ending == ".ITM")) {
            set.Put(name, ReadWholeFile(entry.path().string()));
        }
    }
    return set;
}

std::string PlayedTrace(const fs::path& gameDir, const std::vector<replay::TCommand>& commands)
{
    std::ostringstream trace;
    replay::TRunnerSettings settings;
    settings.GameDir = gameDir;
    settings.WithText = false;
    replay::TReplayRunner runner(settings, &trace);
    runner.Play(commands);
    return trace.str();
}

// The bundled solution, from the disk and from memory: the game cannot tell.
TEST(FileSet, TheBundledSolutionPlaysAlikeFromMemory)
{
    std::ifstream script(ULVAREN_SOLUTION, std::ios::binary);
    const std::vector<replay::TCommand> commands = replay::ParseScript(script);
    const std::string fromDisk = PlayedTrace(ULVAREN_GAME_DIR, commands);
    TFileSet set = InMemory(ULVAREN_GAME_DIR);
    const TFileSetInstall served(set);
    const std::string fromMemory = PlayedTrace(set.Root(), commands);
    ASSERT_GT(fromDisk.size(), 0U);
    EXPECT_TRUE(fromMemory == fromDisk) << "the traces differ";
}
#endif

}  // namespace
}  // namespace ulvaren::test
