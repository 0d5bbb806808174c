// SPDX-License-Identifier: MIT
// The whole game on a small sound game folder with one file replaced by the
// input, played for a few hundred ticks with keys held, through the replay
// runner: whatever the file holds, the game reports, goes on or ends, and
// never crashes, hangs or takes memory beyond bounds.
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
        FCommands = replay::ParseScript(std::string_view(fuzz::GameScript));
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
        const std::string& file = FReplaceable[data[0] % FReplaceable.size()];
        FFiles.Put(file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        // One runner for every input: a game started afresh on the same host
        // is what a new runner would give, without making the host again. The
        // script closes the game, so that an input frees what it took and a
        // leak is the input's own.
        FRunner->Restart();
        FRunner->Play(FCommands);
        FFiles.Put(file, FOriginals[file]);
    }

private:
    // The game folder, served from memory in place of the file system.
    TFileSet FFiles;
    TFileSetInstall FServed;
    std::vector<std::string> FReplaceable;
    std::map<std::string, std::string> FOriginals;
    std::vector<replay::TCommand> FCommands;
    std::unique_ptr<replay::TReplayRunner> FRunner;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static FuzzedGame game;
    game.Play(data, size);
    return 0;
}
