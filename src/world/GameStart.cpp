// SPDX-License-Identifier: MIT
// Game start and the progression from screen to screen and level to level.
#include "GameMain.h"
#include "world/ScenarioFile.h"

#include <limits>

namespace ulvaren {

namespace {

std::string LevelName(uint8_t level) { return "LEVEL" + std::to_string(level); }

}  // namespace

void TForm1::GameInit()
{
    SetCurrentDir(ExtractFilePath(Application().ExeName()));

    FHeroSpeed = 1;
    FEnemySpeed = 1;
    FSceNum = FStartLevel;
    FLoaded = false;

    FreeEnemies();
    FGameField.reset();

    // The hero as at every level's start, and what only a new game clears.
    ResetHeroForLevel();
    if (FStartEntry) {
        FY = FStartEntry->Y;
        FLastY = FY;
        FHeroJump = FStartEntry->Jump;
        FVelY = FStartEntry->VelY;
    }
    FQuit = false;
    FLastImg = 1;
    FHeroShoot = false;
    FShootDelay = 0;
    FActiveEnemys = 0;
    FCnt = 0.0;

    // Without a sprite folder the sprites are looked up in the game folder;
    // a game folder that has neither plays in black, so say where to look.
    if (!DirectoryExists("SPRITES.NEW")) {
        Application().Warn("sprite folder SPRITES.NEW not found in " + GetCurrentDir() +
                           "; the sprites are looked for in that folder itself");
    } else if (const std::string fault = FolderFault("SPRITES.NEW"); !fault.empty()) {
        // Every sprite would be missing, one by one and without a word.
        Application().Warn("sprite folder SPRITES.NEW in " + GetCurrentDir() + " cannot be read: " + fault +
                           "; no sprite loads");
    }
    if (FStartEntry) {
        LoadEarlierBanks();
    }
    LoadStuffs(LevelName(FSceNum));

    const std::string SName = LevelName(FSceNum) + ".SF!";
    if (!FileExists(SName)) {
        // The box names the file only; where it was looked for helps whoever
        // started the game from a terminal.
        Application().Warn(SName + " not found in the game folder " + GetCurrentDir());
        Application().ShowMessagePos("File " + SName + " not found", -1, -1);
        Application().Terminate();
        return;
    }
    if (!OpenLevelFile(SName)) {
        return;
    }
    try {
        LoadScreen();
    } catch (...) {
        // A damaged first screen is reported, and the game goes on with what
        // was read of it: it is the loaded screen from now on.
        FLoaded = true;
        throw;
    }
    FLoaded = true;
}

// The lists of the levels before the start level, in turn, as the changes of
// level on the way would have loaded them. Their faults were for those levels
// to report; the start level's own are reported as always.
void TForm1::LoadEarlierBanks()
{
    for (int n = 1; n < FSceNum; ++n) {
        FLoaded = n > 1;
        LoadBanks(LevelName(static_cast<uint8_t>(n)));
        FLoadFaults.clear();
    }
    FLoaded = false;
}

bool TForm1::OpenLevelFile(const std::string& AName)
{
    try {
        FScenario = std::make_unique<TFileStream>(AName);
        return true;
    } catch (const Exception& error) {
        EndOnDamagedLevel(error);
        return false;
    }
}

void TForm1::EndOnDamagedLevel(const Exception& error)
{
    // A level that is there but cannot be played can be neither skipped nor
    // passed over as if the game were won: the game ends, saying why.
    FScenario.reset();
    Application().HandleException(error);
    Application().Terminate();
}

void TForm1::LoadScreen()
{
    // After the last level there is nothing left to read, whoever asks.
    if (!FScenario) {
        return;
    }
    // A level ends where no whole tile map is left. Bytes short of one would
    // make a screen without floor, certain death; so would a level file that
    // holds no screen at all, once a level change has opened it. Either is a
    // damaged level: going on past it, or calling the game won when it is the
    // last, would hide the damage, so the game ends there as it does on a
    // level file that cannot be read. An empty first level is passed over.
    if (!TileMapFits(*FScenario)) {
        if (FScenario->Position() < FScenario->Size()) {
            EndOnDamagedLevel(EScenarioError(TileMapCutShort(*FScenario)));
            return;
        }
        // A last screen cut short was shown as far as it went; the level
        // still ends damaged.
        if (const std::optional<TScenarioFault> fault = FaultAtTheEnd(*FScenario)) {
            EndOnDamagedLevel(EScenarioError(*fault));
            return;
        }
        if (!OpenNextLevel()) {
            return;
        }
        if (!TileMapFits(*FScenario)) {
            EndOnDamagedLevel(EScenarioError(TileMapCutShort(*FScenario)));
            return;
        }
    }
    ReadNextScreen();
}

bool TForm1::OpenNextLevel()
{
    FScenario.reset();
    // The level counter is a byte: level 255 is the last a game can have.
    if (FSceNum == std::numeric_limits<uint8_t>::max()) {
        Application().ShowMessagePos("You completed all levels!", -1, -1);
        FQuit = true;
        return false;
    }
    FSceNum = RangeCheck<uint8_t>(static_cast<int64_t>(FSceNum) + 1);
    const std::string SName = LevelName(FSceNum) + ".SF!";
    if (!FileExists(SName)) {
        Application().ShowMessagePos("You completed all levels!", -1, -1);
        FQuit = true;
        return false;
    }
    if (!OpenLevelFile(SName)) {
        return false;
    }
    ResetHeroForLevel();
    LoadStuffs(LevelName(FSceNum));
    return true;
}

void TForm1::ResetHeroForLevel()
{
    FX = 20;
    FY = 144;
    FLastX = FX;
    FLastY = FY;
    FHeroDead = false;
    FAKill = false;
    FCurImg = 1;
    FVelY = 0.0;
    FDir = DIR_FW;
    FHeroJump = false;
}

void TForm1::ReadNextScreen()
{
    FActiveEnemys = 0;
    FNEnemys = 0;
    FreeEnemies();
    FGameField.reset();

    FGameField = std::make_unique<TGameField>();
    TScreenReader reader(*FScenario);
    try {
        reader.ReadTiles(FGameField->data());
    } catch (const EScenarioError&) {
        // What was read of the tile map is the screen now: show it as it
        // collides.
        RenderBackground();
        throw;
    }
    RenderBackground();

    // Each enemy counts only once its entry has been checked and stored, so a
    // damaged record leaves no empty or impossible slot among those counted.
    const uint8_t count = reader.ReadCount();
    for (int N = 1; N <= count; ++N) {
        const TScenarioEnemy entry = reader.ReadEnemy(N);
        auto enemy = std::make_unique<TEnemy>();
        enemy->EX = entry.EX;
        enemy->EY = entry.EY;
        enemy->EDirection = 1;
        enemy->EType = entry.EType;
        enemy->EImageNum = RangeCheck<uint8_t>((static_cast<int64_t>(entry.EType) - 1) * 32 + 1);
        enemy->EDead = false;
        enemy->ECnt = 0;
        enemy->EAnimTick = 0;
        FObjEnemy[N] = std::move(enemy);
        FActiveEnemys = static_cast<uint8_t>(N);
        FNEnemys = FActiveEnemys;
    }
}

void TForm1::FreeEnemies()
{
    for (int i = 1; i <= MaxEnemys; ++i) {
        FObjEnemy[i].reset();
    }
}

}  // namespace ulvaren
