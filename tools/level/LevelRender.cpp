// SPDX-License-Identifier: MIT
// Drawing level screens with the game's own renderer and blitter.
#include "LevelRender.h"

#include "HeadlessGame.h"
#include "ToolMain.h"
#include "world/ScenarioFile.h"

#include <algorithm>

namespace ulvaren::tools {

namespace {

// The place where the hero's first sprite frame is drawn. It is drawn on the first screen only.
constexpr int HeroStartX = 20;
constexpr int HeroStartY = 144;
// The whole sheet starts in this grey, so the gaps between screens and any empty cells at the end
// of the last row stay grey.
constexpr uint8_t GapGrey = 0x40;

// A fault in the banks or in a record only adds a warning. A missing scenario file or a level
// without screens throws, because there would be nothing to draw.
std::vector<TScreenRecord> LoadLevel(HeadlessGame& game, int level, std::vector<std::string>& warnings)
{
    const std::string fault = game.LoadBanksForLevel(level);
    if (!fault.empty()) {
        warnings.push_back(fault);
    }
    const std::string name = LevelFileName(level, ".SF!");
    if (!FileExists(name)) {
        throw ToolError(name + ": no such file in the game folder");
    }
    TScenarioContents contents = ReadScenarioFile(ResolvePath(name));
    for (const TScenarioFault& f : contents.Faults) {
        warnings.push_back(f.Message);
    }
    if (contents.Screens.empty()) {
        throw ToolError(name + ": the level has no screens");
    }
    return std::move(contents.Screens);
}

// Copies row by row, at 3 bytes a pixel, with no clipping. The caller must make sure source fits
// inside target at left and top.
void Paste(TRgbImage& target, const TRgbImage& source, int left, int top)
{
    for (int y = 0; y < source.Height; ++y) {
        const auto from = source.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * source.Width * 3;
        const auto to = target.Pixels.begin() +
                        (static_cast<std::ptrdiff_t>(top + y) * target.Width + left) * 3;
        std::copy(from, from + static_cast<std::ptrdiff_t>(source.Width) * 3, to);
    }
}

}  // namespace

// The result is the game's own background bitmap. The next call draws over it, so the caller must
// convert it, as RgbImageOf does, before drawing another screen.
const TBitmap& DrawLevelScreen(HeadlessGame& game, const TScreenRecord& screen, bool withHero)
{
    TForm1Probe& p = game.P();
    game.SetField(screen.Tiles);
    p.RenderBackground();
    TBitmap& back = *p.FBack();
    // Count is capped at MaxEnemys, so a damaged count cannot read past Enemies.
    for (int i = 0; i < screen.Count && i < MaxEnemys; ++i) {
        const TScenarioEnemy& e = screen.Enemies[static_cast<std::size_t>(i)];
        // Each type owns 32 frames in the enemy bank, and the first of them is drawn. Type 1 uses
        // frame 1 and type 3 uses frame 65. Types below 1, or types whose frame is past the loaded
        // count, are left out.
        const int frame = (e.EType - 1) * 32 + 1;
        if (e.EType >= 1 && frame <= p.FESprCount()) {
            p.BlitSprite(back, e.EX, e.EY, p.FEnemySpr()[frame]);
        }
    }
    if (withHero) {
        p.BlitSprite(back, HeroStartX, HeroStartY, p.FHeroSpr()[1]);
    }
    return back;
}

TRgbImage RenderLevelSheet(const std::string& gameDir, int level, int columns, std::vector<std::string>& warnings)
{
    HeadlessGame game(gameDir);
    const std::vector<TScreenRecord> screens = LoadLevel(game, level, warnings);
    const int count = static_cast<int>(screens.size());
    // There are never more columns than screens. For example, 14 screens with the default of 6
    // give 6 columns and (14 + 5) / 6 = 3 rows.
    const int cols = std::min(count, columns > 0 ? columns : DefaultMaxColumns);
    const int rows = (count + cols - 1) / cols;
    TRgbImage sheet;
    // Gaps come only between screens, not around the edge: for 6 columns the width is 6 * GW + 5 *
    // SheetGap.
    sheet.Width = cols * GW + (cols - 1) * SheetGap;
    sheet.Height = rows * GH + (rows - 1) * SheetGap;
    // Refused before anything is drawn: such a picture could not be written.
    if (int64_t{sheet.Width} * sheet.Height > MaxImagePixels) {
        // The number of whole screen cells (each with its gap) that the pixel limit can hold,
        // rounded down to a multiple of cols, so that the number suggested fills whole rows.
        const int64_t fit = (MaxImagePixels / (int64_t{GW + SheetGap} * (GH + SheetGap))) / cols * cols;
        throw ToolError(LevelFileName(level, ".SF!") + ": a map of its " + std::to_string(count) +
                        " screens would be " + std::to_string(sheet.Width) + "x" + std::to_string(sheet.Height) +
                        " pixels, more than a picture may have (" + std::to_string(MaxImagePixels) +
                        "); render its screens one at a time with render-screen, or a level of at most " +
                        std::to_string(fit) + " screens");
    }
    sheet.Pixels.assign(static_cast<std::size_t>(sheet.Width) * static_cast<std::size_t>(sheet.Height) * 3, GapGrey);
    for (int i = 0; i < count; ++i) {
        // The hero is drawn on screen index 0 only, which matches the game's first screen.
        const TBitmap& back = DrawLevelScreen(game, screens[static_cast<std::size_t>(i)], i == 0);
        // Screen i goes to column i % cols and row i / cols. With 6 columns, screen index 7 lands
        // in column 1 of row 1.
        Paste(sheet, RgbImageOf(back), (i % cols) * (GW + SheetGap), (i / cols) * (GH + SheetGap));
    }
    return sheet;
}

TRgbImage RenderLevelScreen(const std::string& gameDir, int level, int screen, int scale,
                            std::vector<std::string>& warnings)
{
    HeadlessGame game(gameDir);
    const std::vector<TScreenRecord> screens = LoadLevel(game, level, warnings);
    // screen counts from 1, so screen 1 is screens[0].
    if (screen < 1 || screen > static_cast<int>(screens.size())) {
        throw ToolError(LevelFileName(level, ".SF!") + ": has " + std::to_string(screens.size()) +
                        " screens, no screen " + std::to_string(screen));
    }
    const TRgbImage picture = RgbImageOf(DrawLevelScreen(game, screens[static_cast<std::size_t>(screen - 1)], screen == 1));
    TRgbImage result;
    result.Width = picture.Width * scale;
    result.Height = picture.Height * scale;
    result.Pixels.resize(static_cast<std::size_t>(result.Width) * static_cast<std::size_t>(result.Height) * 3);
    for (int y = 0; y < result.Height; ++y) {
        for (int x = 0; x < result.Width; ++x) {
            // Nearest neighbour: result pixel (x, y) copies source pixel (x / scale, y / scale).
            // With scale 2, result x 5 takes source x 2.
            const auto from = picture.Pixels.begin() + (static_cast<std::ptrdiff_t>(y / scale) * picture.Width + x / scale) * 3;
            const auto to = result.Pixels.begin() + (static_cast<std::ptrdiff_t>(y) * result.Width + x) * 3;
            std::copy(from, from + 3, to);
        }
    }
    return result;
}

}  // namespace ulvaren::tools
