// SPDX-License-Identifier: MIT
// Where the windowed game takes its game folder from: an installed program
// reads the installed game folder, a program without one beside it (the
// build tree, a copied folder) reads its own folder.
#include "GameHarness.h"
#include "platform/GameFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace ulvaren {
namespace {

using test::TempDir;

constexpr const char* InstalledData = "../share/games/ulvaren";

TEST(GameFolderTest, TheInstalledGameFolderIsTakenWhereItExists)
{
    const TempDir prefix;
    prefix.MakeDir("games");
    prefix.MakeDir("share/games/ulvaren");
    const std::string exe = (prefix.Path() / "games/ulvaren").string();

    EXPECT_EQ(InstalledGameExeName(exe, InstalledData), (prefix.Path() / "share/games/ulvaren/ulvaren").string());
}

TEST(GameFolderTest, WithoutAnInstalledGameFolderTheProgramStandsWhereItIs)
{
    const TempDir build;
    build.MakeDir("bin");
    // Something by that name that is no folder is no game folder either.
    build.Write("share/games/ulvaren", "not a folder");
    const std::string exe = (build.Path() / "bin/ulvaren").string();

    for (const std::string& data : {std::string(InstalledData), std::string("../nowhere"), std::string()}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(InstalledGameExeName(exe, data), exe);
    }
    const std::string besideShare = (build.Path() / "ulvaren").string();
    EXPECT_EQ(InstalledGameExeName(besideShare, "share/games/ulvaren"), besideShare);
}

}  // namespace
}  // namespace ulvaren
