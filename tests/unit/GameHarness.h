// SPDX-License-Identifier: MIT
// A game form on the headless backend, in folders the test makes, and small
// writers for the data files the tests need.
#pragma once

#include "GameMain.h"
#include "GameProbe.h"
#include "platform/headless/HeadlessHost.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ulvaren::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const fs::path& Path() const { return FPath; }
    // Writes bytes to the file at relative path, making its folders.
    fs::path Write(const std::string& relative, const std::string& bytes) const;
    fs::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    fs::path MakeDir(const std::string& relative) const;

private:
    fs::path FPath;
};

// The bytes of a sprite file of w by h pixels; pixels row by row (w * h of them,
// or fewer to make a short file).
std::vector<uint8_t> SpriteFile(uint16_t w, uint16_t h, const std::vector<uint8_t>& pixels);
// A w by h sprite file all of one palette index.
std::vector<uint8_t> SolidSprite(uint16_t w, uint16_t h, uint8_t index);

// What can stand at a data file's name without being a file the game may read.
enum class NotAFile : uint8_t {
    Folder,
    Pipe,        // a named pipe: opening it to read waits for a writer
    Device,      // a link to /dev/zero: endless zeros
    Unreadable,  // a regular file of mode 000 (readable all the same by root: see RunWithoutRoot)
    DanglingLink,  // a symbolic link to a name that is not there
    LinkLoop,      // a symbolic link to itself
};

// Puts kind at the relative path of dir for as long as it lives. A pipe is
// held open by the test with waiting in it, and the unreadable file holds
// waiting too, so a reader that wrongly opens either finds good data and the
// test fails instead of hanging.
class NotAFileAt {
public:
    NotAFileAt(const TempDir& dir, const std::string& relative, NotAFile kind, const std::vector<uint8_t>& waiting);
    ~NotAFileAt();
    NotAFileAt(const NotAFileAt&) = delete;
    NotAFileAt& operator=(const NotAFileAt&) = delete;

private:
    int FPipe = -1;
};

// True when the tests run as root, who reads files of mode 000.
bool RunsAsRoot();

// Runs body where mode bits hold: a file of mode 000 cannot be read, a folder
// of mode 644 cannot be searched. For an ordinary user that is right here; as
// root, body runs in a child process that has given up root for the user
// nobody (so the folders it reads must be open to all, as a TempDir's are),
// and whatever fails there fails the calling test.
// Returns why the body could not be run at all, or an empty string once it
// has run; a caller that gets a reason reports it with GTEST_SKIP.
std::string RunWithoutRoot(const std::function<void()>& body);

// A disk that fills up: while one lives, a file of this process cannot grow
// past bytes (a write beyond fails as on a full disk, and the signal that
// would end the process is ignored). Writes to a pipe or a terminal go on.
// Does nothing on Windows, which has no such limit; Limited() says so.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    [[nodiscard]] bool Limited() const { return FLimited; }

private:
    std::uint64_t FOld = 0;
    bool FLimited = false;
};

struct EnemyEntry {
    uint16_t X;
    uint16_t Y;
    uint8_t Type;
};
// One screen record: 80 tile bytes, the count, the entries.
std::vector<uint8_t> ScreenRecord(const std::vector<uint8_t>& tiles, const std::vector<EnemyEntry>& enemies);
// 80 tiles, all free but the bottom row (row 7) of the given value.
std::vector<uint8_t> FloorTiles(uint8_t value = 1);
// 80 tiles with the given cells (1 to 80) of value 1 and every other cell free.
std::vector<uint8_t> Cells(std::initializer_list<int> solid);

struct HarnessOptions {
    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
    bool WithText = true;  // draw text (needs the system's fonts)
    ITextRenderer* Text = nullptr;  // used instead of the system's fonts when given
    TWindowSettings Window{};       // what the player asked of the window
};

// The form created as the program entry does, with gameDir standing for the
// executable's folder and startDir (gameDir when empty) current at start-up.
// The current directory is restored when the harness goes.
class GameHarness {
public:
    explicit GameHarness(const fs::path& gameDir, const fs::path& startDir = {}, HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    bool Tick(int count = 1);
    bool Paint();
    bool KeyDown(uint16_t key, bool alt = false);
    bool KeyUp(uint16_t key);
    // Key down, then n ticks, then key up.
    void Press(uint16_t key, int ticks = 1);
    // Leaves the title with Enter: the tick that starts the game has run.
    void StartGame();

    TForm1& Form() { return *FForm; }
    TForm1Probe& P() { return *FProbe; }
    HeadlessHost& Host() { return *FHost; }
    TApplication& App() { return *FApp; }
    std::vector<std::string>& Messages() { return FHost->Messages(); }
    [[nodiscard]] bool Ended() const { return FApp->Terminated(); }

private:
    fs::path FOldDir;
    std::unique_ptr<ITextRenderer> FText;
    std::unique_ptr<HeadlessHost> FHost;
    std::unique_ptr<TApplication> FApp;
    TForm1* FForm = nullptr;
    std::optional<TForm1Probe> FProbe;
};

// Puts the form in play without a game start: the hero standing at (20, 144)
// facing right on frame 1, both speeds 1, the given tile map (none when tiles
// is empty), no enemies and no sprites.
void EnterPlay(GameHarness& h, const std::vector<uint8_t>& tiles);
// A live enemy of the type at (x, y) walking forward, in slot; the slot counts
// in FActiveEnemys and FNEnemys.
TEnemy& PlaceEnemy(GameHarness& h, int slot, int32_t x, int32_t y, uint8_t type = 1);

}  // namespace ulvaren::test
