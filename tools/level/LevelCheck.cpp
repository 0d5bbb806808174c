// SPDX-License-Identifier: MIT
// The folder check: the scenario files through the game's own reader, the
// lists through the game's own parser, sprites through the game's own loader
// and enemy floors through the game's own collision query, with the banks
// followed from level to level as the game fills them.
#include "LevelCheck.h"

#include "CheckNames.h"
#include "CheckProgress.h"
#include "HeadlessGame.h"
#include "HeroReach.h"
#include "TakeOff.h"
#include "SpriteProbe.h"
#include "ToolMain.h"
#include "graphics/SpriteFile.h"
#include "graphics/StuffListFile.h"
#include "world/ScenarioFile.h"

#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace ulvaren::tools {

namespace {

constexpr int MaxLevel = 255;
constexpr int TileSlots = 50;
constexpr int EnemySlots = 255;
constexpr int FramesPerType = 32;
constexpr int HeroStartX = 20;
constexpr int HeroStartY = 144;
// An enemy this close to where the hero appears may reach him before the
// player has had a chance to act.
constexpr int StartClearance = 40;
// Fewer ticks than this to press Up in asks more of a player than a game
// for everyone should.
constexpr int FairTakeOff = 4;
constexpr int TickMs = 30;

enum class SpriteState { Empty, Loaded, Missing, Damaged };

struct SpriteStatus {
    SpriteState State = SpriteState::Empty;
    std::string Fault;  // for a damaged file, the loader's message
};

// What a bank slot holds at the level being checked.
struct Slot {
    SpriteState State = SpriteState::Empty;
    int Level = 0;
    std::string Name;
};

struct LevelList {
    std::string File;
    int Count = 0;                   // the count the game keeps
    bool Missing = false;            // missing, or unusable as a missing one is
    std::vector<std::string> Names;  // the names it loads, Count of them
};

class FolderChecker {
public:
    FolderChecker(const std::string& gameDir, CheckProgress progress, std::size_t maxScreens)
        : FGame(gameDir), FProgress(std::move(progress)), FMaxScreens(maxScreens)
    {
    }

    std::vector<Finding> Run()
    {
        FProgress.Begin();
        FindSpriteFolder();
        CheckTitleAndHero();
        const int last = CheckLevelNumbering();
        for (int level = 1; level <= last; ++level) {
            CheckLevel(level);
        }
        return std::move(FFindings);
    }

private:
    void Error(const std::string& text) { FFindings.push_back({Severity::Error, text}); }
    void Warning(const std::string& text) { FFindings.push_back({Severity::Warning, text}); }
    void Note(const std::string& text) { FFindings.push_back({Severity::Note, text}); }

    void FindSpriteFolder()
    {
        if (DirectoryExists("SPRITES.NEW")) {
            FSpritePrefix = "SPRITES.NEW/";
            if (const std::string fault = FolderFault("SPRITES.NEW"); !fault.empty()) {
                Error("SPRITES.NEW: cannot be read: " + fault + "; the game reports it and no sprite loads");
                FSpriteFolderUnreadable = true;
            }
        } else {
            Warning("SPRITES.NEW: no sprite folder; sprite files are looked up in the game folder");
        }
    }

    std::string SpritePath(const std::string& name) const
    {
        return !name.empty() && name[0] == '/' ? name : FSpritePrefix + name;
    }

    const SpriteStatus& Sprite(const std::string& path)
    {
        const auto found = FSprites.find(path);
        if (found != FSprites.end()) {
            return found->second;
        }
        SpriteStatus status;
        // Said once for the folder, not again for each of its files.
        if (FSpriteFolderUnreadable && path.rfind(FSpritePrefix, 0) == 0) {
            status.State = SpriteState::Loaded;
            return FSprites.emplace(path, status).first->second;
        }
        const std::string shortfall = SpriteFileShortfall(path);
        if (!shortfall.empty()) {
            status.State = SpriteState::Damaged;
            status.Fault = shortfall;
            return FSprites.emplace(path, status).first->second;
        }
        TSprite S;
        try {
            status.State = LoadSpriteFile(path, S) ? SpriteState::Loaded : SpriteState::Missing;
        } catch (const std::exception& e) {
            status.State = SpriteState::Damaged;
            // The loader's message starts with the file's name, which the finding gives already.
            status.Fault = e.what();
            if (status.Fault.rfind(path + ": ", 0) == 0) {
                status.Fault.erase(0, path.size() + 2);
            }
        }
        return FSprites.emplace(path, status).first->second;
    }

    void CheckTitleAndHero()
    {
        const SpriteStatus& title = Sprite("VORNACK.PIC");
        if (title.State == SpriteState::Missing) {
            Error("VORNACK.PIC: the title picture is missing");
        } else if (title.State == SpriteState::Damaged) {
            Error("VORNACK.PIC: damaged sprite file: " + title.Fault);
        }
        std::vector<std::string> missing;
        for (int frame = 1; frame <= HSprCount; ++frame) {
            const std::string path = SpritePath(HSprFiles[static_cast<std::size_t>(frame - 1)]);
            const SpriteStatus& status = Sprite(path);
            if (status.State == SpriteState::Missing) {
                missing.push_back(path + ": hero frame " + std::to_string(frame) + " is missing");
                FMissingHero.push_back(path);
            } else if (status.State == SpriteState::Damaged) {
                Error(path + ": hero frame " + std::to_string(frame) + ": damaged sprite file: " + status.Fault);
            }
        }
        if (FMissingHero.size() == 1) {
            Error(missing.front());
        } else if (!FMissingHero.empty()) {
            Error(std::to_string(FMissingHero.size()) + " hero frames missing: " + NamesInALine(FMissingHero));
        }
    }

    // The last level the game reaches; files after a gap are never read.
    int CheckLevelNumbering()
    {
        int last = 0;
        while (last < MaxLevel && FileExists(LevelFileName(last + 1, ".SF!"))) {
            ++last;
        }
        if (last == 0) {
            Error(LevelFileName(1, ".SF!") + ": missing; the game stops with \"File LEVEL1.SF! not found\"");
        }
        for (int level = last + 2; level <= MaxLevel; ++level) {
            if (FileExists(LevelFileName(level, ".SF!"))) {
                Warning(LevelFileName(level, ".SF!") + ": never reached: " + LevelFileName(last + 1, ".SF!") +
                        " is missing, so the game ends after level " + std::to_string(last));
            }
        }
        return last;
    }

    // What a level without a usable list shows: the tile bank keeps what the
    // level before loaded, but the enemies are drawn only up to the count,
    // which is then 0, so the frames still in the bank go unused.
    static std::string WithoutList(int level, const std::string& suffix)
    {
        const std::string n = std::to_string(level);
        if (suffix == ".STF") {
            return "level " + n + " counts 0 enemy frames, so its enemies are invisible and still deadly" +
                   (level == 1 ? std::string() : " (copy LEVEL" + std::to_string(level - 1) + ".STF to use its frames)");
        }
        return level == 1 ? "level 1 draws no tiles, though they still block"
                          : "level " + n + " keeps drawing the tiles of the level before";
    }

    // A list the game cannot use counts no names there, as a missing one.
    LevelList ReadList(int level, const std::string& suffix, int capacity)
    {
        LevelList list;
        list.File = LevelFileName(level, suffix);
        if (!FileExists(list.File)) {
            Warning(list.File + ": missing; " + WithoutList(level, suffix));
            list.Missing = true;
            return list;
        }
        std::vector<std::string> names;
        try {
            names = SplitStuffList(ReadWholeFile(ResolvePath(list.File)));
        } catch (const std::exception& e) {
            Error(list.File + ": cannot be read: " + e.what() + "; the game reports it and " +
                  WithoutList(level, suffix));
            list.Missing = true;
            return list;
        }
        if (static_cast<int>(names.size()) > capacity) {
            Error(list.File + ": " + std::to_string(names.size()) + " names, at most " + std::to_string(capacity) +
                  "; the game reports it and " + WithoutList(level, suffix));
            list.Missing = true;
            return list;
        }
        list.Count = static_cast<int>(names.size());
        list.Names = std::move(names);
        return list;
    }

    // Loads the list's names into the bank model and reports missing and
    // damaged files; as in the game, a damaged file or an unusable name
    // leaves its slot empty and the next slot loads.
    template <std::size_t N>
    void LoadBank(const LevelList& list, std::array<Slot, N>& bank, int level, const std::set<int>& used,
                  const std::string& slotWord)
    {
        std::vector<std::pair<std::string, std::string>> usedMissing;    // where, path
        std::vector<std::pair<std::string, std::string>> unusedMissing;
        for (int k = 1; k <= list.Count; ++k) {
            const std::string& name = list.Names[static_cast<std::size_t>(k - 1)];
            const std::string path = SpritePath(name);
            const std::string where = list.File + ": name " + std::to_string(k) + " (" + slotWord + " " +
                                      std::to_string(k) + "): ";
            if (ControlByteIn(name) >= 0) {
                bank[static_cast<std::size_t>(k)] = Slot{SpriteState::Damaged, level, name};
                Error(where + "\"" + PrintableName(name) + "\" holds a control byte; the game skips it");
                continue;
            }
            if (LeadsOutside(name)) {
                Warning(where + "\"" + PrintableName(name) +
                        "\" lies outside the game folder; the game loads it all the same");
            }
            const SpriteStatus& status = Sprite(path);
            bank[static_cast<std::size_t>(k)] = Slot{status.State, level, name};
            if (status.State == SpriteState::Missing) {
                (used.count(k) != 0 ? usedMissing : unusedMissing).push_back({where, path});
            } else if (status.State == SpriteState::Damaged) {
                Error(where + path + ": damaged sprite file: " + status.Fault +
                      "; the game reports it and leaves the slot empty");
            }
        }
        // An empty or foreign folder misses whole lists of files: one line
        // for each kind, not one for each file.
        const auto tell = [&](const std::vector<std::pair<std::string, std::string>>& names, bool isUsed) {
            if (names.size() == 1) {
                const std::string text = names.front().first + names.front().second + " is missing" +
                                         (isUsed ? ", and the level uses it" : " (not used by this level)");
                isUsed ? Error(text) : Warning(text);
                return;
            }
            if (names.empty()) {
                return;
            }
            std::vector<std::string> paths;
            for (const auto& [where, path] : names) {
                paths.push_back(path);
            }
            const std::string text = list.File + ": " + std::to_string(names.size()) + " " + slotWord +
                                     "s missing" + (isUsed ? ", and the level uses them" : " (not used by this level)") +
                                     ": " + NamesInALine(paths);
            isUsed ? Error(text) : Warning(text);
        };
        tell(usedMissing, true);
        tell(unusedMissing, false);
    }

    void CheckLevel(int level)
    {
        const std::string scenario = LevelFileName(level, ".SF!");
        TScenarioContents contents;
        try {
            contents = ReadScenarioFile(ResolvePath(scenario));
        } catch (const std::exception& e) {
            Error(scenario + ": cannot be read: " + e.what() + "; the game reports it and ends there");
        }
        std::set<int> usedTiles;
        std::set<int> usedFrames;
        for (const TScreenRecord& screen : contents.Screens) {
            for (const uint8_t v : screen.Tiles) {
                usedTiles.insert(v);
            }
            for (int i = 0; i < screen.Count && i < MaxEnemys; ++i) {
                const int base = (screen.Enemies[static_cast<std::size_t>(i)].EType - 1) * FramesPerType;
                for (int f = base + 1; f <= base + FramesPerType; ++f) {
                    usedFrames.insert(f);
                }
            }
        }

        const LevelList enemies = ReadList(level, ".STF", EnemySlots);
        const LevelList tiles = ReadList(level, ".ITM", TileSlots);
        FEnemyCount = enemies.Count;
        FEnemyListMissing = enemies.Missing;
        const int tileCount = tiles.Count;
        LoadBank(enemies, FEnemyBank, level, usedFrames, "frame");
        LoadBank(tiles, FTileBank, level, usedTiles, "tile");

        for (const TScenarioFault& fault : contents.Faults) {
            Error(fault.Message);
        }
        if (contents.Screens.empty() && contents.Faults.empty()) {
            if (level == 1) {
                Warning(scenario + ": no screens; the game goes straight on to level 2");
            } else {
                Error(scenario + ": empty; the game reports it and ends there");
            }
        }
        std::vector<HeroState> arrivals{HeroState{HeroStartX, HeroStartY}};
        const std::size_t screens = contents.Screens.size();
        if (screens > FMaxScreens) {
            const std::string left = screens == FMaxScreens + 1 ? "screen " + std::to_string(screens)
                                                                : "screens " + std::to_string(FMaxScreens + 1) +
                                                                      " to " + std::to_string(screens);
            Note(scenario + ": " + left + " not checked (--max-screens " + std::to_string(FMaxScreens) + ")");
        }
        for (std::size_t i = 0; i < std::min(screens, FMaxScreens); ++i) {
            const std::string where = scenario + ": screen " + std::to_string(i + 1) + ": ";
            CheckTiles(contents.Screens[i], where, level, tileCount);
            CheckEnemies(contents.Screens[i], where, level);
            if (i == 0) {
                CheckHeroStart(contents.Screens[i], where);
            }
            arrivals = CheckExit(contents.Screens[i], where, arrivals);
            FProgress.ScreenDone(scenario, i + 1, std::min(screens, FMaxScreens));
        }
    }

    // Every level starts the hero standing at (20, 144) on its first screen.
    void CheckHeroStart(const TScreenRecord& screen, const std::string& where)
    {
        FGame.SetField(screen.Tiles);
        if (FGame.P().FieldItem(HeroStartX, HeroStartY + 12) == 0) {
            Warning(where + "no floor under the hero's start at (20, 144); he falls as soon as he moves");
        }
        for (int i = 0; i < screen.Count && i < MaxEnemys; ++i) {
            const TScenarioEnemy& e = screen.Enemies[static_cast<std::size_t>(i)];
            if (std::abs(e.EX - HeroStartX) <= StartClearance && std::abs(e.EY - HeroStartY) <= StartClearance) {
                Warning(where + "enemy " + std::to_string(i + 1) + " at (" + std::to_string(e.EX) + ", " +
                        std::to_string(e.EY) + ") is within 40 px of the hero's start at (20, 144)");
            }
        }
    }

    // What stops him where he stands furthest right: the tile his walk runs
    // into, found with the game's own probe, or else a gap with nothing he
    // can land on beyond it.
    std::string Obstacle(const HeroState& farthest)
    {
        const int32_t probeX = farthest.X + 10;
        const int32_t probeY = farthest.Jump ? farthest.Y : farthest.Y - 12;
        const std::string place = "he gets no further than x " + std::to_string(farthest.X) + " (y " +
                                  std::to_string(farthest.Y) + ")";
        const uint8_t tile = FGame.P().FieldItem(probeX, probeY);
        if (tile == 0 || probeY < 0) {
            return place + ", where a gap or a drop has nothing he can reach beyond it";
        }
        return place + ", where tile " + std::to_string(tile) + " at row " + std::to_string(probeY / 24 + 1) +
               ", column " + std::to_string((probeX + 15) / 31) + " stands in his way";
    }

    // Whether the hero, arriving in any of the given states, can walk and jump
    // to the right edge; the states he can leave in are where the next screen
    // starts him. A screen he cannot leave is judged as if he arrived at the
    // level's start height, so one wall does not hide the next.
    std::vector<HeroState> CheckExit(const TScreenRecord& screen, const std::string& where,
                                     const std::vector<HeroState>& arrivals)
    {
        const ScreenGraph& graph = FExplorer.Map(screen.Tiles, arrivals);
        const ReachResult reach = Reach(graph);
        if (reach.Explored && reach.Arrivals.empty()) {
            Warning(where + "the hero cannot reach the exit at x 280: " + Obstacle(reach.Farthest));
        }
        if (!reach.Explored || reach.Arrivals.empty()) {
            return {HeroState{HeroStartX, HeroStartY}};
        }
        CheckTakeOff(graph, where);
        return reach.Arrivals;
    }

    // The tightest jump of the most forgiving way to the exit, told for every
    // screen that needs a jump and warned of when a player must press Up
    // within fewer than FairTakeOff ticks.
    void CheckTakeOff(const ScreenGraph& graph, const std::string& where)
    {
        const TakeOffVerdict verdict = TightestTakeOff(graph);
        if (!verdict.JumpNeeded) {
            return;
        }
        const TakeOff& t = verdict.Tightest;
        const std::string window = "take-off window " + Ticks(t.Ticks);
        const std::string jump = ": the tightest jump on the way to the exit, " + DescribeJump(t);
        if (t.Ticks < FairTakeOff) {
            Warning(where + window + ", below " + Ticks(FairTakeOff) + jump);
        } else {
            Note(where + window + jump);
        }
    }

    static std::string Ticks(int ticks)
    {
        return std::to_string(ticks) + (ticks == 1 ? " tick (" : " ticks (") + std::to_string(ticks * TickMs) + " ms)";
    }

    static std::string DescribeJump(const TakeOff& t)
    {
        const std::string how = t.Keys.Right ? "walking right" : t.Keys.Left ? "walking left" : "standing";
        const std::string at = t.FromX == t.ToX ? std::to_string(t.FromX)
                                                : std::to_string(t.FromX) + " to " + std::to_string(t.ToX);
        const std::string onto =
            t.ToExit ? "past the exit at x 280"
                     : "onto the floor at y " + std::to_string(t.TargetY) + " (x " + std::to_string(t.TargetFromX) +
                           " to " + std::to_string(t.TargetToX) + ")";
        return "Up pressed " + how + " at x " + at + " (y " + std::to_string(t.Y) + ") carries him " + onto;
    }

    void CheckTiles(const TScreenRecord& screen, const std::string& where, int level, int tileCount)
    {
        std::map<int, int> cells;
        for (const uint8_t v : screen.Tiles) {
            if (v != 0) {
                ++cells[v];
            }
        }
        const std::string list = LevelFileName(level, ".ITM");
        for (const auto& [value, count] : cells) {
            const std::string tile = "tile " + std::to_string(value) + " (" + std::to_string(count) +
                                     (count == 1 ? " cell)" : " cells)");
            if (value > TileSlots) {
                Warning(where + tile + " is solid but draws nothing (only 1 to 50 are drawn)");
                continue;
            }
            const Slot& slot = FTileBank[static_cast<std::size_t>(value)];
            if (value <= tileCount) {
                continue;  // a missing or damaged file of its own is reported with the list
            }
            if (slot.State == SpriteState::Loaded) {
                Warning(where + tile + " is beyond the " + std::to_string(tileCount) + " names of " + list +
                        "; it shows " + slot.Name + " left from level " + std::to_string(slot.Level));
            } else {
                Warning(where + tile + " is beyond the " + std::to_string(tileCount) + " names of " + list +
                        "; it is solid but draws nothing");
            }
        }
    }

    void CheckEnemies(const TScreenRecord& screen, const std::string& where, int level)
    {
        FGame.SetField(screen.Tiles);
        const std::string list = LevelFileName(level, ".STF");
        for (int i = 0; i < screen.Count && i < MaxEnemys; ++i) {
            const TScenarioEnemy& e = screen.Enemies[static_cast<std::size_t>(i)];
            const std::string enemy = where + "enemy " + std::to_string(i + 1) + " at (" + std::to_string(e.EX) +
                                      ", " + std::to_string(e.EY) + "): ";
            if (FGame.P().FieldItem(e.EX - 5, e.EY) == 0 && FGame.P().FieldItem(e.EX + 20, e.EY) == 0) {
                Warning(enemy + "neither floor probe finds a tile; it drifts left through walls and gaps");
            }
            if (FEnemyListMissing) {
                continue;  // said once for the level, with its list
            }
            const int base = (e.EType - 1) * FramesPerType;
            const std::string frames = "type " + std::to_string(e.EType) + " needs frames " +
                                       std::to_string(base + 1) + " to " + std::to_string(base + FramesPerType) +
                                       ", " + list + " names " + std::to_string(FEnemyCount);
            if (base + 1 > FEnemyCount) {
                Warning(enemy + frames + "; the enemy is invisible");
            } else if (base + 16 > FEnemyCount) {
                Warning(enemy + frames + "; some of its walking frames are not drawn");
            } else if (base + FramesPerType > FEnemyCount) {
                Warning(enemy + frames + "; when it dies it shows frame " + std::to_string(FEnemyCount));
            }
        }
    }

    HeadlessGame FGame;
    ScreenExplorer FExplorer{FGame};
    CheckProgress FProgress;
    std::size_t FMaxScreens;
    std::string FSpritePrefix;
    bool FSpriteFolderUnreadable = false;
    std::map<std::string, SpriteStatus> FSprites;
    std::array<Slot, TileSlots + 1> FTileBank{};
    std::array<Slot, EnemySlots + 1> FEnemyBank{};
    int FEnemyCount = 0;
    std::vector<std::string> FMissingHero;
    bool FEnemyListMissing = false;
    std::vector<Finding> FFindings;
};

}  // namespace

std::vector<Finding> CheckGameFolder(const std::string& gameDir, CheckProgress progress, std::size_t maxScreens)
{
    return FolderChecker(gameDir, std::move(progress), maxScreens).Run();
}

std::string FormatFinding(const Finding& finding)
{
    switch (finding.Level) {
    case Severity::Error:
        return "error: " + finding.Text;
    case Severity::Warning:
        return "warning: " + finding.Text;
    case Severity::Note:
        break;
    }
    return "note: " + finding.Text;
}

}  // namespace ulvaren::tools
