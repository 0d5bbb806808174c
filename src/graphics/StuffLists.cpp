// SPDX-License-Identifier: MIT
// Stuff lists and sprite banks: reading a level's two lists of sprite file
// names and loading the enemy, tile and hero banks from the sprite folder.
#include "GameMain.h"
#include "graphics/StuffListFile.h"

#include <algorithm>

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

// A damaged sprite costs its own slot and nothing else: the fault is kept for
// the one report at the end of the load, and the next slot loads.
void TForm1::LoadBankSprite(const std::string& AFile, TSprite& S)
{
    if (ControlByteIn(AFile) >= 0) {
        S = TSprite{};  // reported with its list
        return;
    }
    try {
        LoadSprite(AFile, S);
    } catch (const Exception& error) {
        S = TSprite{};
        FLoadFaults.emplace_back(error.what());
    }
}

void TForm1::LoadHeroSprites()
{
    for (int I = 1; I <= HSprCount; ++I) {
        LoadBankSprite(HSprFiles[static_cast<std::size_t>(I - 1)], FHeroSpr[I]);
    }
}

void TForm1::LoadBgSprites()
{
    for (int I = 1; I <= FSprCount; ++I) {
        LoadBankSprite(FBgFiles[I], FBgSpr[I]);
    }
}

void TForm1::LoadEnemySprites()
{
    for (int I = 1; I <= FESprCount; ++I) {
        LoadBankSprite(FESprFiles[I], FEnemySpr[I]);
    }
}

void TForm1::LoadStuffList(const std::string& AFile, TNameArray AArr, uint8_t& ACount)
{
    ACount = 0;
    if (!FileExists(AFile)) {
        return;
    }
    // Told as the file system names it, without the doubled separator.
    const std::string listName = ResolvePath(AFile);
    int N = 0;
    try {
        const std::string Raw = ReadWholeFile(AFile);
        N = ParseStuffList(Raw, AArr.Items, AArr.Capacity);
        ACount = RangeCheck<uint8_t>(N);
    } catch (const EReadError&) {
        throw EReadError(listName);
    } catch (const ERangeError&) {
        const int most = std::min(AArr.Capacity, 255);
        throw ERangeError(listName + " holds more than " + std::to_string(most) + " names");
    }
    for (int I = 0; I < N; ++I) {
        const std::string& name = AArr.Items[I];
        const int control = ControlByteIn(name);
        if (control >= 0) {
            FLoadFaults.push_back(listName + ": name " + std::to_string(I + 1) + " \"" + PrintableName(name) +
                                  "\" holds a control byte and is skipped");
        }
    }
}

void TForm1::ReportLoadFaults()
{
    if (FLoadFaults.empty()) {
        return;
    }
    // One box for the whole load: a folder of foreign files must not ask for
    // hundreds of clicks, and the first faults say what is wrong.
    constexpr std::size_t MaxLines = 10;
    std::string text;
    for (std::size_t i = 0; i < FLoadFaults.size() && i < MaxLines; ++i) {
        text += (i == 0 ? "" : "\n") + FLoadFaults[i];
    }
    if (FLoadFaults.size() > MaxLines) {
        text += "\n... and " + std::to_string(FLoadFaults.size() - MaxLines) + " more";
    }
    FLoadFaults.clear();
    Application().HandleException(Exception(text));
}

void TForm1::LoadStuffs(const std::string& AName)
{
    LoadBanks(AName);
    ReportLoadFaults();
}

void TForm1::LoadBanks(const std::string& AName)
{
    FLoadFaults.clear();
    const std::string OldDir = GetCurrentDir();
    // A damaged list is reported and counts no names, as a missing one; the
    // level loads with what the other list and the banks hold.
    const auto loadList = [this](const std::string& file, TNameArray arr, uint8_t& count) {
        try {
            LoadStuffList(file, arr, count);
        } catch (const Exception& error) {
            FLoadFaults.emplace_back(error.what());
        }
    };
    // The doubled backslash is how the names have always been joined; the
    // file services read it as one separator.
    loadList(OldDir + "\\\\" + AName + ".STF", TNameArray{FESprFiles.data(), static_cast<int>(FESprFiles.size())},
             FESprCount);
    loadList(OldDir + "\\\\" + AName + ".ITM", TNameArray{FBgFiles.data(), static_cast<int>(FBgFiles.size())},
             FSprCount);
    {
        const TCurrentDirRestorer restorer(OldDir);
        // Without a sprite folder the names are looked up in the game folder.
        SetCurrentDir(OldDir + "\\\\SPRITES.NEW");
        LoadEnemySprites();
        LoadBgSprites();
        if (!FLoaded) {
            LoadHeroSprites();
        }
    }
}

}  // namespace ulvaren
