// SPDX-License-Identifier: MIT
// The whole game on a small sound game folder with one file replaced by the
// input, played with keys held through the replay runner, from level 1 through
// the change of level or for a few dozen ticks: whatever the file
// holds, the game reports, goes on or ends, and never crashes, hangs or takes
// memory beyond bounds.
#include "FuzzGame.h"

#include "Runner.h"
#include "Script.h"

#include <map>
#include <memory>
#include <string_view>

namespace {

using namespace ulvaren;

class FuzzedGame {
public:
    FuzzedGame() : FFiles(fuzz::GameFiles(ULVAREN_FUZZ_EPISODE_DIR)), FServed(FFiles)
    {
        FReplaceable = fuzz::ReplaceableFiles(FFiles);
        for (const std::string& file : FReplaceable) {
            FOriginals[file] = *FFiles.Bytes(FFiles.Root() + "/" + file);
        }
        FLong = replay::ParseScript(std::string_view(fuzz::LongScript));
        FShort = replay::ParseScript(std::string_view(fuzz::ShortScript));
        replay::TRunnerSettings settings;
        settings.GameDir = FFiles.Root();
        settings.WithText = false;
        // The game's own frame size: a larger screen only makes the host's
        // picture bigger.
        settings.ScreenWidth = 640;
        settings.ScreenHeight = 400;
        FRunner = std::make_unique<replay::TReplayRunner>(settings, nullptr);
    }

    void Play(const uint8_t* data, std::size_t size)
    {
        if (size == 0) {
            return;
        }
        const fuzz::TGameChoice choice = fuzz::ReadChoice(data[0], FReplaceable.size());
        const std::string& file = FReplaceable[choice.File];
        FFiles.Put(file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        // One runner for every input: a game started afresh on the same host
        // is what a new runner would give, without making the host again. The
        // script closes the game, so that an input frees what it took and a
        // leak is the input's own.
        FRunner->SetPictures(choice.Pictures);
        FRunner->Restart();
        if (choice.SecondLevel) {
            // As the player's --level does: level 1's banks are the first
            // level's own inputs, and loading them again would double the cost.
            FRunner->Form()->SetStartLevel(2);
        }
        FRunner->Play(choice.Short() ? FShort : FLong);
        FFiles.Put(file, FOriginals[file]);
    }

private:
    // The game folder, served from memory in place of the file system.
    TFileSet FFiles;
    TFileSetInstall FServed;
    std::vector<std::string> FReplaceable;
    std::map<std::string, std::string> FOriginals;
    std::vector<replay::TCommand> FLong;
    std::vector<replay::TCommand> FShort;
    std::unique_ptr<replay::TReplayRunner> FRunner;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static FuzzedGame game;
    game.Play(data, size);
    return 0;
}
