// SPDX-License-Identifier: MIT
// What the tools write: never over their own input, and never a stump in
// place of the old file when the disk fills up.
#include "GameHarness.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <functional>

namespace ulvaren::test {
namespace {

using Runner = ToolRun (*)(const std::vector<std::string>&);

// A command that reads one file and writes another, with an input the test
// makes in dir.
struct Command {
    const char* Name;
    Runner Run;
    std::vector<std::string> Words;  // before the input and output
    std::function<fs::path(const TempDir&)> Input;
};

std::vector<Command> Commands()
{
    const auto level = [](const TempDir& dir) {
        return dir.Write("LEVEL1.SF!", ScreenRecord(FloorTiles(), {{100, 144, 1}}));
    };
    return {
        {"sound build", RunSound, {"build"},
         [](const TempDir& dir) { return dir.Write("x.snd", std::string("pitch 440\nhold 0.1\n")); }},
        {"level build", RunLevel, {"build"},
         [level](const TempDir& dir) {
             const fs::path source = dir.Path() / "x.lvl";
             EXPECT_EQ(RunLevel({"dump", level(dir).string(), source.string()}).Status, 0);
             return source;
         }},
        {"level dump", RunLevel, {"dump"}, level},
        {"sprite from-png", RunSprite, {"from-png"},
         [](const TempDir& dir) {
             const fs::path png = dir.Path() / "a.png";
             const fs::path sprite = dir.Write("a.IMG", SolidSprite(16, 16, 40));
             EXPECT_EQ(RunSprite({"to-png", sprite.string(), png.string()}).Status, 0);
             return png;
         }},
    };
}

ToolRun RunWith(const Command& c, const fs::path& input, const fs::path& output)
{
    std::vector<std::string> args = c.Words;
    args.push_back(input.string());
    args.push_back(output.string());
    return c.Run(args);
}

TEST(ToolOutput, AnOutputThatIsTheInputIsRefusedNamingBoth)
{
    for (const Command& c : Commands()) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const fs::path input = c.Input(dir);
        const std::string before = ReadWholeFile(input.string());
        const fs::path link = dir.Path() / "link";
        fs::create_symlink(input, link);
        // Named as it is, through a link, and by a path that goes round.
        for (const fs::path& output : {input, link, dir.Path() / "." / input.filename()}) {
            const ToolRun run = RunWith(c, input, output);
            EXPECT_EQ(run.Status, 2) << output;
            EXPECT_NE(run.Err.find("the output \"" + output.string() + "\" would write over the input \"" +
                                   input.string() + "\""),
                      std::string::npos)
                << run.Err;
            EXPECT_EQ(run.Err.find("usage:"), std::string::npos) << run.Err;
            EXPECT_EQ(ReadWholeFile(input.string()), before);
        }
    }
}

TEST(ToolOutput, AFullDiskLeavesTheOldFileWhole)
{
    for (const Command& c : Commands()) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const fs::path input = c.Input(dir);
        const std::string old = "the old output, kept";
        const fs::path output = dir.Write("out", old);
        ToolRun run;
        {
            const FileSizeLimit full(old.size() + 4);
            if (!full.Limited()) {
                GTEST_SKIP() << "no file-size limit here";
            }
            run = RunWith(c, input, output);
        }
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_NE(run.Err.find(output.string() + ": cannot be written in full"), std::string::npos) << run.Err;
        EXPECT_EQ(ReadWholeFile(output.string()), old);
        // Nothing but the input, its makings and the old output is left.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
        }
        // Without the limit the same command replaces the file.
        ASSERT_EQ(RunWith(c, input, output).Status, 0);
        EXPECT_NE(ReadWholeFile(output.string()), old);
    }
}

}  // namespace
}  // namespace ulvaren::test
