// SPDX-License-Identifier: MIT
// A small game folder for the level tool tests: title picture, the 28 hero
// frames, and levels whose lists name existing sprites.
#pragma once

#include "GameHarness.h"

#include <string>
#include <vector>

namespace ulvaren::test {

constexpr uint8_t FixtureTileIndex = 4;  // palette index of the tile sprites: (AA, 00, 00)
constexpr uint8_t FixtureEnemyIndex = 2;  // palette index of the enemy frames: (00, AA, 00)

class LevelFolder {
public:
    LevelFolder();

    // LEVELn.SF! with scenario, LEVELn.STF naming the first enemyFrames enemy
    // frame files (f1.IMG, f2.IMG, ...; there are 64), LEVELn.ITM naming tiles.
    void Level(int n, const std::string& scenario, int enemyFrames = 32,
               const std::vector<std::string>& tiles = {"t1.IMG", "t2.IMG"}) const;

    [[nodiscard]] std::string Path() const { return Dir.Path().string(); }
    TempDir Dir;
};

// A scenario file of one screen: floor of tile 1 on the bottom row, one
// type-1 enemy standing on it.
std::string FloorScreen();

std::string Bytes(const std::vector<uint8_t>& v);

}  // namespace ulvaren::test
