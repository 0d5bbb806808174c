// SPDX-License-Identifier: MIT
// One level open in the page's level editor: its screens read by the game's
// own reader, drawn by the game's own renderer with the banks the game has in
// that level, its source written and built, and the folder check run on it as
// the level maker changes it.
#pragma once

#include "HeadlessGame.h"
#include "world/ScenarioFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ulvaren::editor {

class EditorSession {
public:
    // Opens level `level` of the game folder `folder`. A damaged scenario
    // file opens as far as it is whole; its faults are in Info().
    EditorSession(const std::string& folder, int level);

    // The level as opened, as JSON: its screens, the faults met reading them,
    // the fault of its lists, and the tiles and enemy types it can use.
    [[nodiscard]] const std::string& Info() const { return FInfo; }

    // The screen of the record `record` (scenario file bytes) as the game
    // draws it: RGBA, GW by GH. withHero adds the hero at the level's start.
    const std::vector<uint8_t>& Draw(const std::string& record, bool withHero);

    // A tile (kind 0, by value) or an enemy type's first frame (kind 1, by
    // type) as RGBA over a dark box; width and height in the two ints after.
    const std::vector<uint8_t>& Picture(int kind, int index);

    // The level source of the scenario bytes, and the scenario file the
    // source builds into, exactly as the level tool makes both.
    std::string Source(const std::string& scenario) const;
    static std::string Build(const std::string& source);

    // Every finding of the folder check with this level's screens in place of
    // the ones on disk, as JSON [{"severity":"warning","text":"..."}]; the
    // findings of other levels are left out.
    std::string Check(const std::string& scenario);

    // How the hero arrives on screen `screen` (from 0) of the scenario as he
    // walks in from the screens before it, as JSON {"y":Y,"jump":J,"velY":V}.
    std::string Entry(const std::string& scenario, int screen);

private:
    std::vector<TScreenRecord> Decode(const std::string& scenario) const;

    std::string FFolder;
    std::string FWorkFolder;  // the folder the check runs on
    int FLevel;
    std::string FInfo;
    std::unique_ptr<tools::HeadlessGame> FGame;
    std::vector<uint8_t> FPixels;
};

}  // namespace ulvaren::editor
