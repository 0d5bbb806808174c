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
    FQuit = false;
    FLastImg = 1;
    FHeroShoot = false;
    FShootDelay = 0;
    FActiveEnemys = 0;
    FCnt = 0.0;

    LoadStuffs(LevelName(FSceNum));

    const std::string SName = LevelName(FSceNum) + ".SF!";
    if (!FileExists(SName)) {
        Application().ShowMessagePos("File " + SName + " not found", -1, -1);
        Application().Terminate();
        return;
    }
    FScenario = std::make_unique<TFileStream>(SName);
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

void TForm1::LoadScreen()
{
    // After the last level there is nothing left to read, whoever asks.
    if (!FScenario) {
        return;
    }
    if (FScenario->Position() >= FScenario->Size() && !OpenNextLevel()) {
        return;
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
    FScenario = std::make_unique<TFileStream>(SName);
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
