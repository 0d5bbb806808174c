// SPDX-License-Identifier: MIT
// Going on from a saved game: everything is read and checked against the game
// folder first, and the game changes only once nothing can fail.
#include "GameMain.h"
#include "world/SavedGame.h"
#include "world/StateBytes.h"

namespace ulvaren {

namespace {

// Where a bank's sprite came from, named as the player finds it.
std::string SpritePath(const std::string& name)
{
    // When a SPRITES.NEW folder exists in the current directory, the name is prefixed with it, so
    // the message names the path where the player would look; otherwise the bare name is returned.
    return DirectoryExists("SPRITES.NEW") ? "SPRITES.NEW/" + name : name;
}

std::string Differs(const std::string& file) { return file + " differs from the one the game was saved with"; }

// A slot that no name filled this time was filled by a name of a list that
// has changed since: lists is what names them.
template <typename Bank, std::size_t N>
std::string CompareBank(const Bank& bank, const std::array<uint64_t, N>& hashes,
                        const std::array<std::string, N>& origins, const std::string& lists)
{
    // Slots are checked in order and the first mismatch ends the search, so only one file is named
    // even when several differ. An empty string means every slot matched.
    for (std::size_t i = 0; i < N; ++i) {
        if (StateSpriteHash(bank.data()[i]) != hashes[i]) {
            return Differs(origins[i].empty() ? lists : SpritePath(origins[i]));
        }
    }
    return {};
}

template <typename Names>
bool SameNames(const Names& names, int count, const std::vector<std::string>& saved)
{
    // A different count fails at once. Otherwise names, indexed from 1, are compared with saved,
    // indexed from 0, so names[1] meets saved[0].
    if (static_cast<std::size_t>(count) != saved.size()) {
        return false;
    }
    for (int i = 1; i <= count; ++i) {
        if (names[i] != saved[static_cast<std::size_t>(i - 1)]) {
            return false;
        }
    }
    return true;
}

// The banks a load replaces, kept until the load is done.
struct TBanks {
    TArray<TSprite, 1, HSprCount> Hero;
    TArray<TSprite, 1, 255> Enemy;
    TArray<TSprite, 1, 50> Tiles;
    TArray<std::string, 1, 320> EnemyNames;
    TArray<std::string, 1, 50> TileNames;
    // These count the entries in use in EnemyNames and TileNames, and are swapped together with
    // FESprCount and FSprCount.
    uint8_t EnemyCount = 0;
    uint8_t TileCount = 0;
    // This holds FLoaded as it stood before the load, and is put back with the banks when the load
    // fails.
    bool Loaded = false;
};

// Returns the scenario stream placed where the saved game left it, or null with fault set. An open
// error's text becomes the fault instead of propagating.
std::unique_ptr<TFileStream> OpenSavedScenario(const TSavedGame& saved, std::string& fault)
{
    const std::string& name = *saved.ScenarioName;
    if (!FileExists(name)) {
        fault = name + " is missing from the game folder";
        return nullptr;
    }
    std::unique_ptr<TFileStream> stream;
    try {
        stream = std::make_unique<TFileStream>(name);
    } catch (const Exception& error) {
        fault = error.what();
        return nullptr;
    }
    // Both the size and the hash of the whole file must match the saved values. The Seek below is
    // absolute, so it does not depend on where the hash left the stream.
    if (stream->Size() != saved.ScenarioSize || StateStreamHash(*stream) != saved.ScenarioHash) {
        fault = Differs(name);
        return nullptr;
    }
    stream->Seek(saved.ScenarioPosition);
    return stream;
}

}  // namespace

std::string TForm1::ReloadBanks(const TSavedGame& saved)
{
    // For each slot, these record the file its sprite came from. A slot left empty here is
    // reported by CompareBank as a change in the lists.
    std::array<std::string, HSprCount> heroFrom;
    std::array<std::string, 255> enemyFrom;
    std::array<std::string, 50> tileFrom;
    // Levels are loaded from FirstBankLevel to LastBankLevel in turn; a FirstBankLevel of 0 means
    // no bank was loaded, and the loop does not run. FLoaded is false only on the first pass.
    for (int n = saved.FirstBankLevel; n != 0 && n <= saved.LastBankLevel; ++n) {
        FLoaded = n > saved.FirstBankLevel;
        LoadBanks("LEVEL" + std::to_string(n));
        FLoadFaults.clear();
        if (!FLoaded) {
            // Hero origins come from the first pass only. Enemy and tile origins are overwritten
            // by each pass up to that pass's count, so a slot keeps the name from the last level
            // whose list reached it.
            std::copy(HSprFiles.begin(), HSprFiles.end(), heroFrom.begin());
        }
        std::copy_n(FESprFiles.begin(), FESprCount, enemyFrom.begin());
        std::copy_n(FBgFiles.begin(), FSprCount, tileFrom.begin());
    }
    const std::string level = "LEVEL" + std::to_string(saved.LastBankLevel);
    // The saved name lists are compared with those left after the last level, and a mismatch names
    // that level's list file.
    if (saved.FirstBankLevel != 0 && !SameNames(FESprFiles, FESprCount, saved.EnemyNames)) {
        return Differs(level + ".STF");
    }
    if (saved.FirstBankLevel != 0 && !SameNames(FBgFiles, FSprCount, saved.TileNames)) {
        return Differs(level + ".ITM");
    }
    // For example, levels 2 to 4 give "a list of LEVEL2 to LEVEL4".
    const std::string lists = "a list of LEVEL" + std::to_string(saved.FirstBankLevel) + " to " + level;
    std::string fault = CompareBank(FHeroSpr, saved.HeroHashes, heroFrom, lists);
    if (fault.empty()) {
        fault = CompareBank(FEnemySpr, saved.EnemyHashes, enemyFrom, lists);
    }
    if (fault.empty()) {
        fault = CompareBank(FBgSpr, saved.TileHashes, tileFrom, lists);
    }
    return fault;
}

std::string TForm1::LoadState(std::span<const uint8_t> bytes, const std::string& source)
{
    TSavedGame saved;
    try {
        saved = ParseState(bytes);
    } catch (const EStateError& error) {
        return source + ": " + error.what();
    }
    if (StateSpriteHash(FTitleSpr) != saved.TitleHash) {
        return Differs("VORNACK.PIC");
    }
    const std::string oldDir = GetCurrentDir();
    TBanks kept;
    kept.Loaded = FLoaded;
    // Swapped in and out again: the game keeps its banks until the end.
    const auto swapBanks = [&] {
        std::swap(kept.Hero, FHeroSpr);
        std::swap(kept.Enemy, FEnemySpr);
        std::swap(kept.Tiles, FBgSpr);
        std::swap(kept.EnemyNames, FESprFiles);
        std::swap(kept.TileNames, FBgFiles);
        std::swap(kept.EnemyCount, FESprCount);
        std::swap(kept.TileCount, FSprCount);
    };
    const auto putBack = [&] {
        swapBanks();
        FLoaded = kept.Loaded;
        FLoadFaults.clear();
        SetCurrentDir(oldDir);
    };
    // Swapping hands the game's banks to kept and leaves the members holding kept's defaults for
    // ReloadBanks to fill; putBack swaps again to restore them.
    swapBanks();
    try {
        // The level files are found in the game folder, as a game finds them.
        SetCurrentDir(ExtractFilePath(Application().ExeName()));
        // On a fault from the banks or the scenario, putBack restores the old banks, FLoaded and
        // the working folder before returning. An exception does the same before it is rethrown,
        // so no failure changes the game.
        std::string fault = ReloadBanks(saved);
        std::unique_ptr<TFileStream> scenario;
        if (fault.empty() && saved.ScenarioName) {
            scenario = OpenSavedScenario(saved, fault);
        }
        if (!fault.empty()) {
            putBack();
            return fault;
        }
        // The scenario stream is installed only after every check has passed; the old banks held
        // in kept are destroyed when the function returns.
        FScenario = std::move(scenario);
    } catch (...) {
        putBack();
        throw;
    }
    CommitState(saved);
    return {};
}

void TForm1::CommitState(const TSavedGame& saved)
{
    // This copies every saved field into the game and raises nothing of its own, which is why it
    // runs only after all checks.
    FState = saved.State;
    FFadeStep = saved.FadeStep;
    FQuit = saved.Quit;
    FLoaded = saved.Loaded;
    Timer1.SetEnabled(saved.TimerOn);
    for (int i = 0; i < 256; ++i) {
        FKeys[i] = saved.Keys[static_cast<std::size_t>(i)];
    }
    const THeroState& h = saved.Hero;
    FX = h.X;
    FY = h.Y;
    FLastX = h.LastX;
    FLastY = h.LastY;
    FCurImg = h.CurImg;
    FLastImg = h.LastImg;
    FHeroShoot = h.Shoot;
    FShootY = h.ShootY;
    FHeroJump = h.Jump;
    FHeroDead = h.Dead;
    FVelY = h.VelY;
    FShootDelay = h.ShootDelay;
    FDir = h.Dir;
    FActiveEnemys = h.ActiveEnemys;
    FCnt = h.Cnt;
    FAKill = h.AKill;
    FNEnemys = h.NEnemys;
    FSceNum = h.SceNum;
    FHeroSpeed = h.HeroSpeed;
    FEnemySpeed = h.EnemySpeed;
    // FObjEnemy is indexed from 1 and saved.Enemies from 0. An empty slot becomes null and a
    // filled one becomes a new copy.
    for (int i = 1; i <= MaxEnemys; ++i) {
        const std::optional<TEnemy>& e = saved.Enemies[static_cast<std::size_t>(i - 1)];
        FObjEnemy[i] = e ? std::make_unique<TEnemy>(*e) : nullptr;
    }
    // The field is cleared first, so a save without one leaves no field behind from the game
    // before.
    FGameField.reset();
    if (saved.Field) {
        FGameField = std::make_unique<TGameField>();
        std::copy(saved.Field->begin(), saved.Field->end(), FGameField->begin());
    }
    // The screen's tiles are drawn once per screen; the frame is drawn whole
    // by the next tick.
    RenderBackground();
}

}  // namespace ulvaren
