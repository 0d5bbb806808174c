// SPDX-License-Identifier: MIT
// A headless game form for the level tools.
#include "HeadlessGame.h"

#include "ToolMain.h"

#include <filesystem>

namespace ulvaren::tools {

std::string LevelFileName(int level, const std::string& suffix)
{
    return "LEVEL" + std::to_string(level) + suffix;
}

// FOldDir is taken in the initializer, before any directory change, so the destructor can restore
// it.
HeadlessGame::HeadlessGame(const std::string& gameDir) : FOldDir(GetCurrentDir())
{
    std::error_code ec;
    if (!std::filesystem::is_directory(gameDir, ec)) {
        throw ToolError(gameDir + (std::filesystem::exists(gameDir, ec) ? ": not a folder" : ": no such folder"));
    }
    // Made absolute while the old directory is still current, since a relative gameDir refers to
    // it.
    const std::string dir = std::filesystem::absolute(gameDir, ec).string();
    HeadlessOptions options;
    options.ExeName = (std::filesystem::path(dir) / "ulvaren").string();
    FHost = std::make_unique<HeadlessHost>(options);
    FApp = std::make_unique<TApplication>(*FHost);
    // The directory is set after the application exists but before the form is made, so the form's
    // creation already runs in the game folder.
    SetCurrentDir(dir);
    TForm1& form = FApp->CreateForm<TForm1>();
    FProbe.emplace(TForm1Probe{form});
}

HeadlessGame::~HeadlessGame()
{
    // The form goes before the directory is restored.
    FApp->DestroyMainForm();
    SetCurrentDir(FOldDir);
}

std::string HeadlessGame::LoadBanksForLevel(int level)
{
    std::string fault;
    // A level below 1 loads nothing and returns an empty fault.
    for (int n = 1; n <= level; ++n) {
        // Only the first list loads with FLoaded false; each later one loads over the banks
        // already filled.
        P().FLoaded() = n > 1;
        try {
            P().LoadStuffs(LevelFileName(n, ""));
        } catch (const std::exception& e) {
            if (n == level) {
                fault = e.what();
            }
        }
    }
    return fault;
}

void HeadlessGame::SetField(const std::array<uint8_t, 80>& tiles)
{
    auto field = std::make_unique<TGameField>();
    // The field's cells are numbered 1 to 80, filled from tiles[0] to tiles[79].
    for (int cell = 1; cell <= 80; ++cell) {
        (*field)[cell] = tiles[static_cast<std::size_t>(cell - 1)];
    }
    P().FGameField() = std::move(field);
}

}  // namespace ulvaren::tools
