// SPDX-License-Identifier: MIT
// The data tools' --help: every command starts a line of its own, where a
// reader scanning the left edge finds it.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <functional>

namespace ulvaren::test {
namespace {

TEST(ToolHelp, EveryCommandStartsALine)
{
    struct Tool {
        const char* Name;
        std::function<ToolRun(const std::vector<std::string>&)> Run;
        std::vector<std::string> Commands;
    };
    const Tool tools[] = {
        {"ulvaren-level", RunLevel, {"build", "dump", "check", "render", "render-screen", "tiles"}},
        {"ulvaren-sprite", RunSprite, {"to-png", "from-png", "info", "sheet", "to-sheet", "palette"}},
        {"ulvaren-sound", RunSound, {"build", "render", "play", "info"}},
    };
    for (const Tool& tool : tools) {
        const ToolRun help = tool.Run({"--help"});
        ASSERT_EQ(help.Status, 0) << tool.Name;
        for (const std::string& command : tool.Commands) {
            EXPECT_NE(help.Out.find("\n  " + command + " "), std::string::npos)
                << tool.Name << " " << command << " does not start a line:\n"
                << help.Out;
        }
    }
}

}  // namespace
}  // namespace ulvaren::test
