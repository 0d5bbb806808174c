// SPDX-License-Identifier: MIT
// The game form: the whole state of the game in one object, the constants and
// record types, and every method of the game. The methods live in the files
// of their subsystem: graphics/, world/, hero/, enemies/ and the GameMain*
// files of the shell.
#pragma once

#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/Form.h"
#include "platform/RangeCheck.h"
#include "platform/Timer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ulvaren {

constexpr int32_t GW = 320;        // frame buffer width
constexpr int32_t GH = 200;        // frame buffer height
constexpr int32_t SC = 2;          // window scale, unless the player asks for another
constexpr int32_t MaxEnemys = 5;   // enemy slots per screen
constexpr int32_t HSprCount = 28;  // hero frames
constexpr char16_t DIR_FW = u'F';  // facing right, the way the screens advance
constexpr char16_t DIR_BW = u'B';  // facing left
constexpr char16_t DIR_UP = u'U';
constexpr char16_t DIR_DN = u'D';

enum class TGameState : uint8_t { gsTitle = 0, gsPlaying = 1 };

// One picture of palette indices, row by row from the top. W or H 0 is empty.
struct TSprite {
    uint16_t W = 0;
    uint16_t H = 0;
    std::vector<uint8_t> Pixels;
};

struct TEnemy {
    int32_t EX = 0;
    int32_t EY = 0;
    int8_t EDirection = 0;   // +1 right, -1 left
    uint8_t EType = 0;       // 1 to 8: the group of 32 frames
    uint8_t EImageNum = 0;   // current frame in FEnemySpr
    bool EDead = false;
    uint8_t ECnt = 0;        // death countdown, 16 at the kill
    uint8_t EAnimTick = 0;
};
using PEnemy = std::unique_ptr<TEnemy>;

// The tile map of one screen: 10 columns by 8 rows, cell 1 top left.
using TGameField = TArray<uint8_t, 1, 80>;
using PGameField = std::unique_ptr<TGameField>;

// A name array with its capacity, as LoadStuffList fills it.
struct TNameArray {
    std::string* Items;
    int Capacity;
};

extern const std::array<const char*, HSprCount> HSprFiles;  // element 0 is frame 1
extern const std::array<uint8_t, 768> VGA_PAL_RGB;

// How the hero arrives on a screen from the one before it in the same level:
// at x 20, with the height, jump and speed he left that one with.
struct THeroEntry {
    int32_t Y = 144;
    bool Jump = false;
    double VelY = 0.0;
};

class TStateWriter;
struct TSavedGame;

class TForm1 : public TForm {
public:
    explicit TForm1(TApplication& application);
    ~TForm1() override;

    TTimer Timer1;

    void FormCreate(TObject& sender);
    void FormDestroy(TObject& sender);
    void FormKeyDown(TObject& sender, uint16_t& key, TShiftState shift);
    void FormKeyUp(TObject& sender, uint16_t& key, TShiftState shift);
    void FormPaint(TObject& sender);
    void Timer1Timer(TObject& sender);
    // The title has faded in and no start key is held: its ticks draw the
    // same picture again and change nothing until a key comes.
    [[nodiscard]] bool TitleSettled() const;

    // The level a game starts at; 1 unless the program was told otherwise.
    // Only the start changes: the game goes on from there level by level.
    void SetStartLevel(uint8_t level) { FStartLevel = level; }
    // A game that starts as if the levels before the start level had been
    // played: their lists fill the banks first, so slots the start level's
    // lists leave alone hold what those levels put there, and the hero
    // arrives on the first screen as given, as from a screen before it.
    void SetStartEntry(const THeroEntry& entry) { FStartEntry = entry; }

    // The running game as bytes (see docs/file-formats.md), into out: once
    // out has held one state, saving allocates nothing.
    void SaveState(std::vector<uint8_t>& out);
    // Goes on from a state SaveState made, with the game folder this game
    // plays in. Empty when done; otherwise why not, naming source or the file
    // at fault, and the game is exactly as it was.
    [[nodiscard]] std::string LoadState(std::span<const uint8_t> bytes, const std::string& source);

private:
    friend struct TForm1Probe;

    std::unique_ptr<TBitmap> FBack;
    std::unique_ptr<TBitmap> FBuf;
    TArray<uint32_t, 0, 255> FPal;
    TArray<bool, 0, 255> FKeys;
    TGameState FState = TGameState::gsTitle;
    TSprite FTitleSpr;
    int32_t FFadeStep = 0;
    bool FFullscreen = false;
    TRect FWindowedBounds;
    int32_t FX = 0;
    int32_t FY = 0;
    int32_t FLastX = 0;
    int32_t FLastY = 0;
    bool FQuit = false;
    uint8_t FCurImg = 0;
    uint8_t FLastImg = 0;
    bool FHeroShoot = false;
    int32_t FShootY = 0;
    bool FHeroJump = false;
    bool FHeroDead = false;
    double FVelY = 0.0;
    uint8_t FShootDelay = 0;
    char16_t FDir = 0;
    uint8_t FActiveEnemys = 0;
    double FCnt = 0.0;
    bool FAKill = false;
    uint8_t FNEnemys = 0;
    uint8_t FSceNum = 0;
    uint8_t FHeroSpeed = 0;
    uint8_t FEnemySpeed = 0;
    bool FLoaded = false;
    TArray<TSprite, 1, HSprCount> FHeroSpr;
    TArray<TSprite, 1, 255> FEnemySpr;
    TArray<TSprite, 1, 50> FBgSpr;
    TArray<std::string, 1, 320> FESprFiles;
    uint8_t FESprCount = 0;
    uint8_t FSprCount = 0;
    TArray<std::string, 1, 50> FBgFiles;
    PGameField FGameField;
    TArray<PEnemy, 1, MaxEnemys> FObjEnemy;
    std::unique_ptr<TFileStream> FScenario;
    // Faults met while a level's lists and sprites load, reported together.
    std::vector<std::string> FLoadFaults;
    uint8_t FStartLevel = 1;
    std::optional<THeroEntry> FStartEntry;

    void RenderTitle();
    void TitleTick();
    void LoadTitlePicture();
    void BuildVGAPalette();
    bool LoadSprite(const std::string& AFile, TSprite& S);
    void LoadEarlierBanks();
    void BlitSprite(TBitmap& ABmp, int32_t AX, int32_t AY, const TSprite& S);
    uint8_t FieldItem(int32_t AX, int32_t AY) const;
    void LoadHeroSprites();
    void LoadBgSprites();
    void LoadEnemySprites();
    void LoadStuffList(const std::string& AFile, TNameArray AArr, uint8_t& ACount);
    void LoadStuffs(const std::string& AName);
    void LoadBanks(const std::string& AName);
    // Loads one slot of a bank; a fault is kept in FLoadFaults, not raised.
    void LoadBankSprite(const std::string& AFile, TSprite& S);
    // Shows the faults kept during a load in one error report, and forgets them.
    void ReportLoadFaults();
    void RenderBackground();
    void LoadScreen();
    void RenderFrame();
    void GameInit();
    void ProcessKeys();
    void DrawHeroSprites();
    void DrawEnemySprites();
    void CheckKill();
    void MoveForward();
    void MoveBackward();
    void DoJump();
    void DoShoot();
    void DoGameOver();
    void ToggleFullscreen();
    void GetRenderRect(TRect& R);
    void FreeEnemies();

    // The present step shared by RenderFrame and RenderTitle.
    void PresentFrame();
    // The window the player asked for on the command line.
    [[nodiscard]] TWindowSettings PlayerWindow();
    // False when nobody looks at the pictures: then none is drawn, and the
    // frame buffers are empty. Only drawing depends on it, never a rule.
    [[nodiscard]] bool PicturesWanted();

    // Levels and world helpers.
    // Closes the used-up level and opens the next one; false when the game
    // has ended instead (no further level, or the last possible one done).
    bool OpenNextLevel();
    // Opens a level's scenario file as FScenario; when it cannot be opened,
    // reports why, ends the application and returns false.
    bool OpenLevelFile(const std::string& AName);
    // Reports a level file that cannot be played and ends the application.
    void EndOnDamagedLevel(const Exception& error);
    // The hero standing at the start of a level, facing forward.
    void ResetHeroForLevel();
    // Replaces the current screen with the next record of FScenario.
    void ReadNextScreen();

    // Hero and enemies helpers.
    void StepHeroDeath();
    void StepHeroShot();
    void StepHeroAir();
    void StepLiveEnemy(TEnemy& AEnemy, int64_t ABase);
    void StepDeadEnemy(TEnemy& AEnemy, int64_t ABase);
    void DrawEnemyFrame(const TEnemy& AEnemy, int64_t AFrame);
    bool TouchesHero(const TEnemy& AEnemy) const;
    int32_t ChooseShotTarget() const;

    // Saved games.
    void WriteStateBody(TStateWriter& w);
    void WriteBankState(TStateWriter& w);
    void WriteScenarioState(TStateWriter& w);
    // The banks as the levels of a saved game load them, checked against
    // what it holds; empty when they match. They stay loaded either way: the
    // caller keeps the banks they replace.
    [[nodiscard]] std::string ReloadBanks(const TSavedGame& saved);
    void CommitState(const TSavedGame& saved);
};

}  // namespace ulvaren
