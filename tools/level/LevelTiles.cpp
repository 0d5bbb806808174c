// SPDX-License-Identifier: MIT
// The tile and enemy catalogue of a level, drawn with the game's blitter from
// the banks the game fills.
#include "LevelTiles.h"

#include "HeadlessGame.h"

#include <algorithm>

namespace ulvaren::tools {

namespace {

// The enemy bank holds 32 frames for each type. The first frame of type t is at (t - 1) * 32 + 1.
constexpr int FramesPerType = 32;
// At most 8 types are listed. The list stops at the first type whose first frame is past the
// loaded count.
constexpr int MaxTypes = 8;
constexpr int CellsPerRow = 8;
constexpr int Padding = 4;
constexpr int LabelLine = 11;  // the label font's 9 pixels and a gap
// Both width and height are capped at 160 for the layout and the drawing, so one huge sprite
// cannot make every cell huge.
constexpr int MaxSpriteSide = 160;  // larger sprites are shown cut there
const TColor Background = RGBColor(0x20, 0x20, 0x20);
const TColor SpriteBox = RGBColor(0x38, 0x38, 0x38);
const TColor LabelColour = RGBColor(0xE0, 0xE0, 0xE0);
const TColor HeadingColour = RGBColor(0xFF, 0xC0, 0x40);

struct Entry {
    std::string Number;  // "tile 3" or "type 2"
    std::string Name;
    // Points into the game's bank, so it is only valid while the HeadlessGame that filled it
    // lives.
    const TSprite* Sprite;
};

std::string Describe(const Entry& e)
{
    // A width of 0 is shown as "missing or empty" rather than as a size.
    const std::string size = e.Sprite->W == 0 ? "missing or empty"
                                              : std::to_string(e.Sprite->W) + "x" + std::to_string(e.Sprite->H);
    return e.Number + ": " + e.Name + ", " + size;
}

class CatalogueLayout {
public:
    // Every cell gets the same size, taken from the largest capped sprite and the widest label in
    // either group. Both start at 1, so empty groups still give a drawable cell.
    CatalogueLayout(TCanvas& measure, const std::vector<Entry>& tiles, const std::vector<Entry>& enemies)
    {
        for (const std::vector<Entry>* group : {&tiles, &enemies}) {
            for (const Entry& e : *group) {
                FSpriteW = std::max(FSpriteW, std::min<int>(e.Sprite->W, MaxSpriteSide));
                FSpriteH = std::max(FSpriteH, std::min<int>(e.Sprite->H, MaxSpriteSide));
                FLabelW = std::max({FLabelW, measure.TextWidth(e.Number), measure.TextWidth(e.Name)});
            }
        }
        // For example, a largest sprite of 32x24 and a widest label of 50 give a cell 58 wide and
        // 24 + 22 + 8 = 54 tall.
        FCellW = std::max(FSpriteW, FLabelW) + 2 * Padding;
        FCellH = FSpriteH + 2 * LabelLine + 2 * Padding;
    }

    [[nodiscard]] int CellW() const { return FCellW; }
    [[nodiscard]] int CellH() const { return FCellH; }
    [[nodiscard]] int SpriteH() const { return FSpriteH; }
    [[nodiscard]] int GroupHeight(std::size_t count) const
    {
        const int rows = static_cast<int>((count + CellsPerRow - 1) / CellsPerRow);
        // The heading line, padding, then whole rows of 8 cells. A group with no entries still
        // gets one row of height.
        return LabelLine + Padding + std::max(rows, 1) * FCellH;
    }

private:
    int FSpriteW = 1;
    int FSpriteH = 1;
    int FLabelW = 1;
    int FCellW = 0;
    int FCellH = 0;
};

class CatalogueDrawer {
public:
    CatalogueDrawer(TForm1Probe& game, TBitmap& picture, const CatalogueLayout& layout)
        : FGame(game), FPicture(picture), FLayout(layout)
    {
    }

    // Draws a heading and the group's cells from top; returns the top of
    // what follows.
    int Group(int top, const std::string& heading, const std::vector<Entry>& entries)
    {
        TCanvas& canvas = FPicture.Canvas();
        canvas.Font.Color = HeadingColour;
        canvas.TextOut(Padding, top, heading);
        const int cellsTop = top + LabelLine + Padding;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Cells fill rows of 8, left to right, then top to bottom.
            const int left = static_cast<int>(i % CellsPerRow) * FLayout.CellW();
            const int cellTop = cellsTop + static_cast<int>(i / CellsPerRow) * FLayout.CellH();
            Cell(left, cellTop, entries[i]);
        }
        return top + FLayout.GroupHeight(entries.size());
    }

private:
    void Cell(int left, int top, const Entry& e)
    {
        TCanvas& canvas = FPicture.Canvas();
        const int w = std::min<int>(e.Sprite->W, MaxSpriteSide);
        const int h = std::min<int>(e.Sprite->H, MaxSpriteSide);
        canvas.Brush.Color = SpriteBox;
        // The box is filled at the sprite's capped size, so a sprite with width or height 0 shows
        // no box at all.
        canvas.FillRect(TRect{left + Padding, top + Padding, left + Padding + w, top + Padding + h});
        if (w > 0 && h > 0) {
            // Drawn through a picture of its own size, so a sprite larger
            // than its cell is cut at the cell rather than over its neighbours.
            TBitmap sprite(w, h);
            sprite.Canvas().Brush.Color = SpriteBox;
            sprite.Canvas().FillRect(TRect{0, 0, w, h});
            FGame.BlitSprite(sprite, 0, 0, *e.Sprite);
            canvas.Draw(left + Padding, top + Padding, sprite);
        }
        // The clear brush draws labels without a filled background. The solid style is restored
        // afterwards for the next cell's box.
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Font.Color = LabelColour;
        // Labels start below the tallest sprite of all cells, not below this one, so labels line
        // up across each row.
        const int labelTop = top + Padding + FLayout.SpriteH() + 2;
        canvas.TextOut(left + Padding, labelTop, e.Number);
        canvas.TextOut(left + Padding, labelTop + LabelLine, e.Name);
        canvas.Brush.Style = TBrushStyle::bsSolid;
    }

    TForm1Probe& FGame;
    TBitmap& FPicture;
    const CatalogueLayout& FLayout;
};

}  // namespace

TileCatalogue RenderTileCatalogue(const std::string& gameDir, int level, std::vector<std::string>& warnings)
{
    HeadlessGame game(gameDir);
    const std::string fault = game.LoadBanksForLevel(level);
    if (!fault.empty()) {
        warnings.push_back(fault);
    }
    TForm1Probe& p = game.P();
    std::vector<Entry> tiles;
    // Tile values run from 1 to FSprCount; value 0 is not listed.
    for (int v = 1; v <= p.FSprCount(); ++v) {
        tiles.push_back(Entry{"tile " + std::to_string(v), p.FBgFiles()[v], &p.FBgSpr()[v]});
    }
    std::vector<Entry> enemies;
    for (int type = 1; type <= MaxTypes; ++type) {
        const int frame = (type - 1) * FramesPerType + 1;
        if (frame > p.FESprCount()) {
            break;
        }
        enemies.push_back(Entry{"type " + std::to_string(type), p.FESprFiles()[frame], &p.FEnemySpr()[frame]});
    }

    const std::unique_ptr<ITextRenderer> text = CreateTextRenderer();
    // A 1x1 bitmap used only to measure labels. Its font size must match the picture's (7), or the
    // cells would not fit the labels drawn in them.
    TBitmap measure(1, 1, text.get());
    measure.Canvas().Font.Size = 7;
    const CatalogueLayout layout(measure.Canvas(), tiles, enemies);
    // Padding above and below the two groups, each as tall as GroupHeight gives.
    const int height = 2 * Padding + layout.GroupHeight(tiles.size()) + layout.GroupHeight(enemies.size());
    TBitmap picture(CellsPerRow * layout.CellW(), height, text.get());
    TCanvas& canvas = picture.Canvas();
    canvas.Font.Size = 7;
    canvas.Brush.Color = Background;
    canvas.FillRect(TRect{0, 0, picture.Width(), picture.Height()});
    canvas.Brush.Style = TBrushStyle::bsClear;

    const std::string tileList = LevelFileName(level, ".ITM");
    const std::string enemyList = LevelFileName(level, ".STF");
    CatalogueDrawer drawer(p, picture, layout);
    // The enemy group starts where the tile group's height ends.
    const int next = drawer.Group(Padding, "Tiles of level " + std::to_string(level) + " (" + tileList + ")", tiles);
    drawer.Group(next, "Enemy types of level " + std::to_string(level) + " (" + enemyList + ")", enemies);

    TileCatalogue result;
    result.Picture = RgbImageOf(picture);
    // The text lines list the same entries, in the same order, as the picture.
    result.Lines.push_back(tileList + ": " + std::to_string(tiles.size()) + (tiles.size() == 1 ? " tile" : " tiles"));
    for (const Entry& e : tiles) {
        result.Lines.push_back("  " + Describe(e));
    }
    result.Lines.push_back(enemyList + ": " + std::to_string(enemies.size()) +
                           (enemies.size() == 1 ? " enemy type" : " enemy types"));
    for (const Entry& e : enemies) {
        result.Lines.push_back("  " + Describe(e));
    }
    return result;
}

}  // namespace ulvaren::tools
