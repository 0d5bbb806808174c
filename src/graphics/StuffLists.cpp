// SPDX-License-Identifier: MIT
// Stuff lists and sprite banks: reading a level's two lists of sprite file
// names and loading the enemy, tile and hero banks from the sprite folder.
#include "GameMain.h"
#include "graphics/StuffListFile.h"

namespace ulvaren {

const std::array<const char*, HSprCount> HSprFiles = {
    "hero01.IMG",  "hero02.IMG",  "hero03.IMG",  "hero04.IMG",   "hero05.IMG",   "hero06.IMG",   "hero07.IMG",
    "hero08.IMG",  "heroS1.IMG",  "heroS2.IMG",  "hero01M.IMG",  "hero02M.IMG",  "hero03M.IMG",  "hero04M.IMG",
    "hero05M.IMG", "hero06M.IMG", "hero07M.IMG", "hero08M.IMG",  "heroS1M.IMG",  "heroS2M.IMG",  "heroJP.IMG",
    "heroJPM.IMG", "hero01k.IMG", "hero02k.IMG", "hero03k.IMG",  "hero01kM.IMG", "hero02kM.IMG", "hero03kM.IMG"};

namespace {

// Makes a folder current again when it goes, also when a load raises on the
// way: the level files after it are found through the current directory.
class TCurrentDirRestorer {
public:
    explicit TCurrentDirRestorer(std::string dir) : FDir(std::move(dir)) {}
    TCurrentDirRestorer(const TCurrentDirRestorer&) = delete;
    TCurrentDirRestorer& operator=(const TCurrentDirRestorer&) = delete;
    ~TCurrentDirRestorer() { SetCurrentDir(FDir); }

private:
    std::string FDir;
};

}  // namespace

void TForm1::LoadHeroSprites()
{
    for (int I = 1; I <= HSprCount; ++I) {
        LoadSprite(HSprFiles[static_cast<std::size_t>(I - 1)], FHeroSpr[I]);
    }
}

void TForm1::LoadBgSprites()
{
    for (int I = 1; I <= FSprCount; ++I) {
        LoadSprite(FBgFiles[I], FBgSpr[I]);
    }
}

void TForm1::LoadEnemySprites()
{
    for (int I = 1; I <= FESprCount; ++I) {
        LoadSprite(FESprFiles[I], FEnemySpr[I]);
    }
}

void TForm1::LoadStuffList(const std::string& AFile, TNameArray AArr, uint8_t& ACount)
{
    ACount = 0;
    if (!FileExists(AFile)) {
        return;
    }
    const std::string Raw = ReadWholeFile(AFile);
    const int N = ParseStuffList(Raw, AArr.Items, AArr.Capacity);
    ACount = RangeCheck<uint8_t>(N);
}

void TForm1::LoadStuffs(const std::string& AName)
{
    const std::string OldDir = GetCurrentDir();
    // The doubled backslash is how the names have always been joined; the
    // file services read it as one separator.
    LoadStuffList(OldDir + "\\\\" + AName + ".STF", TNameArray{FESprFiles.data(), static_cast<int>(FESprFiles.size())},
                  FESprCount);
    LoadStuffList(OldDir + "\\\\" + AName + ".ITM", TNameArray{FBgFiles.data(), static_cast<int>(FBgFiles.size())},
                  FSprCount);
    const TCurrentDirRestorer restorer(OldDir);
    // Without a sprite folder the names are looked up in the game folder.
    SetCurrentDir(OldDir + "\\\\SPRITES.NEW");
    LoadEnemySprites();
    LoadBgSprites();
    if (!FLoaded) {
        LoadHeroSprites();
    }
}

}  // namespace ulvaren
