// SPDX-License-Identifier: MIT
// The whole game on a small sound game folder with one file replaced by the
// input, played for a few hundred ticks with keys held, through the replay
// runner: whatever the file holds, the game reports, goes on or ends, and
// never crashes, hangs or takes memory beyond bounds.
#include "FuzzGame.h"
#include "FuzzSupport.h"

#include "Runner.h"
#include "Script.h"
#include "platform/Files.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace ulvaren;

class FuzzedGame {
public:
    FuzzedGame() : FFolder(fuzz::ScratchDir() / "game")
    {
        fuzz::LayGameFolder(ULVAREN_FUZZ_EPISODE_DIR, FFolder);
        FFiles = fuzz::ReplaceableFiles(FFolder);
        for (const std::string& file : FFiles) {
            FOriginals[file] = ReadWholeFile((FFolder / file).string());
        }
        std::istringstream script(fuzz::GameScript);
        FCommands = replay::ParseScript(script);
        replay::TRunnerSettings settings;
        settings.GameDir = FFolder;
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
        const std::string& file = FFiles[data[0] % FFiles.size()];
        Write(file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        // One runner for every input: a game started afresh on the same host
        // is what a new runner would give, without making the host again.
        FRunner->Restart();
        FRunner->Play(FCommands);
        Write(file, FOriginals[file]);
    }

private:
    void Write(const std::string& file, const std::string& bytes)
    {
        std::ofstream(FFolder / file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path FFolder;
    std::vector<std::string> FFiles;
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
