// SPDX-License-Identifier: MIT
// The game folder fixture of the level tool tests.
#include "LevelFixture.h"

namespace ulvaren::test {

// Copies each byte value into a string, so record bytes can be joined with + and written as file
// contents.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string FloorScreen() { return Bytes(ScreenRecord(FloorTiles(1), {{100, 144, 1}})); }

// Writes the title picture, one 10x24 sprite for each name in HSprFiles, the 64 enemy frames
// f1.IMG to f64.IMG (20x24) and the two 31x24 tiles, then level 1 of one floor screen. Every test
// therefore starts from a folder whose level 1 names only files that exist.
LevelFolder::LevelFolder()
{
    Dir.Write("VORNACK.PIC", SolidSprite(8, 8, 15));
    for (const char* name : HSprFiles) {
        Dir.Write(std::string("SPRITES.NEW/") + name, SolidSprite(10, 24, 14));
    }
    for (int frame = 1; frame <= 64; ++frame) {
        Dir.Write("SPRITES.NEW/f" + std::to_string(frame) + ".IMG", SolidSprite(20, 24, FixtureEnemyIndex));
    }
    Dir.Write("SPRITES.NEW/t1.IMG", SolidSprite(31, 24, FixtureTileIndex));
    Dir.Write("SPRITES.NEW/t2.IMG", SolidSprite(31, 24, FixtureTileIndex));
    Level(1, FloorScreen());
}

void LevelFolder::Level(int n, const std::string& scenario, int enemyFrames, const std::vector<std::string>& tiles) const
{
    const std::string base = "LEVEL" + std::to_string(n);
    Dir.Write(base + ".SF!", scenario);
    std::string stf;
    // Each name ends in CRLF, so enemyFrames 2 writes "f1.IMG\r\nf2.IMG\r\n", and 0 or less writes
    // an empty STF.
    for (int frame = 1; frame <= enemyFrames; ++frame) {
        // Appended piece by piece: "f" + string trips GCC 12's false -Wrestrict at -O3.
        stf += 'f';
        stf += std::to_string(frame);
        stf += ".IMG\r\n";
    }
    Dir.Write(base + ".STF", stf);
    std::string itm;
    // Same CRLF layout; an empty list writes an empty ITM file.
    for (const std::string& t : tiles) {
        itm += t + "\r\n";
    }
    Dir.Write(base + ".ITM", itm);
}

}  // namespace ulvaren::test
