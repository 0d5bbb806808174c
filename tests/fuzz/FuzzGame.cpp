// SPDX-License-Identifier: MIT
// Laying the whole-game fuzz target's game folder.
#include "FuzzGame.h"

#include "graphics/StuffListFile.h"
#include "platform/Files.h"

#include <fstream>
#include <stdexcept>

namespace ulvaren::fuzz {

namespace fs = std::filesystem;

namespace {

// Floor of tile 1 along the bottom row and one enemy of type 1 on it, ahead
// of the hero: he meets it within the ticks played unless he shoots it.
std::string FlatScreen()
{
    std::string record(80, '\0');
    for (int c = 70; c < 80; ++c) {
        record[static_cast<std::size_t>(c)] = 1;
    }
    record += '\1';
    record += std::string{static_cast<char>(200), 0, static_cast<char>(144), 0, 1};
    return record;
}

std::string FirstName(const fs::path& list)
{
    const std::vector<std::string> names = SplitStuffList(ReadWholeFile(list.string()));
    if (names.empty()) {
        throw std::runtime_error("the episode list " + list.string() + " names nothing");
    }
    return names.front();
}

}  // namespace

void LayGameFolder(const fs::path& episode, const fs::path& target)
{
    // The data only: the episode lies beside the programs of the build.
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(episode)) {
        const std::string ending = entry.path().extension().string();
        if (entry.is_regular_file() && (ending == ".PIC" || ending == ".SF!" || ending == ".STF" || ending == ".ITM")) {
            fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
    }
    fs::copy(episode / "SPRITES.NEW", target / "SPRITES.NEW",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(target / "LEVEL1.SF!", std::ios::binary | std::ios::trunc) << FlatScreen();
}

std::vector<std::string> ReplaceableFiles(const fs::path& folder)
{
    return {
        "LEVEL1.SF!",
        "LEVEL2.SF!",
        "LEVEL1.STF",
        "LEVEL1.ITM",
        "LEVEL2.ITM",
        "VORNACK.PIC",
        "SPRITES.NEW/hero01.IMG",
        "SPRITES.NEW/heroS1.IMG",
        "SPRITES.NEW/" + FirstName(folder / "LEVEL1.ITM"),
        "SPRITES.NEW/" + FirstName(folder / "LEVEL1.STF"),
    };
}

// Start, walk right all along, shoot and jump on the way: the first screen's
// enemy, the change of level and the second level's first screen.
const char* const GameScript =
    "tick 2\n"
    "down Enter\n"
    "tick\n"
    "up Enter\n"
    "down Right\n"
    "tick 40\n"
    "down Space\n"
    "tick 3\n"
    "up Space\n"
    "down Up\n"
    "tick 25\n"
    "up Up\n"
    "tick 60\n"
    "down Space\n"
    "tick 3\n"
    "up Space\n"
    "tick 150\n"
    "down Up\n"
    "tick 25\n"
    "up Up\n"
    "down Space\n"
    "tick 3\n"
    "up Space\n"
    "tick 60\n";

}  // namespace ulvaren::fuzz
