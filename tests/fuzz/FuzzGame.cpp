// SPDX-License-Identifier: MIT
// The whole-game fuzz target's game folder.
#include "FuzzGame.h"

#include "graphics/StuffListFile.h"
#include "platform/Files.h"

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

std::string FirstName(const TFileSet& files, const std::string& list)
{
    const std::string* bytes = files.Bytes(files.Root() + "/" + list);
    const std::vector<std::string> names = bytes != nullptr ? SplitStuffList(*bytes) : std::vector<std::string>{};
    if (names.empty()) {
        throw std::runtime_error("the episode list " + list + " names nothing");
    }
    return names.front();
}

}  // namespace

TFileSet GameFiles(const fs::path& episode)
{
    TFileSet files("/ulvaren-fuzz");
    // The data only: the episode lies beside the programs of the build.
    for (const auto& entry : fs::directory_iterator(episode)) {
        const std::string ending = entry.path().extension().string();
        if (entry.is_regular_file() && (ending == ".PIC" || ending == ".SF!" || ending == ".STF" || ending == ".ITM")) {
            files.Put(entry.path().filename().string(), ReadWholeFile(entry.path().string()));
        }
    }
    for (const auto& entry : fs::directory_iterator(episode / "SPRITES.NEW")) {
        if (entry.is_regular_file()) {
            files.Put("SPRITES.NEW/" + entry.path().filename().string(), ReadWholeFile(entry.path().string()));
        }
    }
    files.Put("LEVEL1.SF!", FlatScreen());
    return files;
}

std::vector<std::string> ReplaceableFiles(const TFileSet& files)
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
        "SPRITES.NEW/" + FirstName(files, "LEVEL1.ITM"),
        "SPRITES.NEW/" + FirstName(files, "LEVEL1.STF"),
    };
}

TGameChoice ReadChoice(uint8_t first, std::size_t files)
{
    const std::size_t mode = first / files;
    return {first % files, (mode & 1) != 0, (mode & 2) != 0};
}

uint8_t ChoiceByte(const TGameChoice& choice, std::size_t files)
{
    const std::size_t mode = (choice.SecondLevel ? 1 : 0) + (choice.Pictures ? 2 : 0);
    return static_cast<uint8_t>(mode * files + choice.File);
}

// Start, shoot the first screen's enemy, walk right all the way with a jump
// on the way to the change of level, jump and shoot on the second level's
// first screen, and close the window.
const char* const LongScript =
    "tick 2\n"
    "down Enter\n"
    "tick\n"
    "up Enter\n"
    "down Right\n"
    "down Space\n"
    "tick 2\n"
    "up Space\n"
    "tick 100\n"
    "down Up\n"
    "tick 2\n"
    "up Up\n"
    "tick 210\n"
    "down Up\n"
    "tick 2\n"
    "up Up\n"
    "tick 10\n"
    "down Space\n"
    "tick 2\n"
    "up Space\n"
    "tick 10\n"
    "close\n";

// Start, walk right shooting, jump, turn back and shoot, and close.
const char* const ShortScript =
    "tick 2\n"
    "down Enter\n"
    "tick\n"
    "up Enter\n"
    "down Right\n"
    "down Space\n"
    "tick 2\n"
    "up Space\n"
    "tick 10\n"
    "down Up\n"
    "tick 2\n"
    "up Up\n"
    "tick 10\n"
    "up Right\n"
    "down Left\n"
    "tick 4\n"
    "down Space\n"
    "tick 2\n"
    "up Space\n"
    "tick 6\n"
    "close\n";

}  // namespace ulvaren::fuzz
