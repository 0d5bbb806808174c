// SPDX-License-Identifier: MIT
// The game form, made without a window, for tools that must draw and query
// exactly as the game does. While it lives, the game folder is the current
// directory, as during play.
#pragma once

#include "GameMain.h"
#include "GameProbe.h"
#include "platform/headless/HeadlessHost.h"

#include <memory>
#include <optional>
#include <string>

namespace ulvaren::tools {

class HeadlessGame {
public:
    // ToolError when gameDir is not a folder.
    explicit HeadlessGame(const std::string& gameDir);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    TForm1Probe& P() { return *FProbe; }

    // Fills the banks as the game has them during level `level`: the lists of
    // levels 1 to level loaded in turn, so slots a short list leaves alone keep
    // an earlier level's sprites. Errors of earlier levels are passed over, as
    // the game goes on after them; the first error of `level` itself is
    // returned (empty when none).
    std::string LoadBanksForLevel(int level);

    // Makes tiles the current screen's tile map.
    void SetField(const std::array<uint8_t, 80>& tiles);

private:
    std::string FOldDir;
    std::unique_ptr<HeadlessHost> FHost;
    std::unique_ptr<TApplication> FApp;
    std::optional<TForm1Probe> FProbe;
};

// "LEVEL" + n + suffix, as the game names a level's files.
std::string LevelFileName(int level, const std::string& suffix);

}  // namespace ulvaren::tools
