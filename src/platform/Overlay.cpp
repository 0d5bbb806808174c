// SPDX-License-Identifier: MIT
// Drawing the pause and the notices over a copy of the picture.
#include "platform/Overlay.h"

#include "platform/Bitmap.h"

namespace ulvaren {

namespace {

constexpr TColor White = RGBColor(255, 255, 255);

void DimPixels(TBitmap& picture)
{
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.ScanLine(y);
        for (int i = 0; i < picture.RowBytes(); ++i) {
            // Every byte of the row is divided by three, so 200 becomes 66.
            row[i] = static_cast<uint8_t>(row[i] / 3);
        }
    }
}

void CentredText(TCanvas& canvas, int width, int y, const std::string& text)
{
    // Text wider than the picture gets a negative x; TextOut clips it.
    canvas.TextOut((width - canvas.TextWidth(text)) / 2, y, text);
}

}  // namespace

void DrawOverlay(TBitmap& picture, const TOverlay& overlay)
{
    if (overlay.Dim) {
        DimPixels(picture);
    }
    TCanvas& canvas = picture.Canvas();
    // A clear brush draws the glyphs with no background box.
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Name = "Arial";
    canvas.Font.Color = White;
    const int middle = picture.Height() / 2;
    if (!overlay.Title.empty()) {
        canvas.Font.Size = 16;
        canvas.Font.Bold = true;
        // FontPixelHeight(16) is (1536+36)/72 = 21, so the title's cell ends near the middle row.
        CentredText(canvas, picture.Width(), middle - FontPixelHeight(16), overlay.Title);
    }
    if (overlay.Line.empty()) {
        return;
    }
    canvas.Font.Size = 7;
    canvas.Font.Bold = false;
    if (!overlay.Title.empty()) {
        // With a title, the line sits 4 pixels below the middle row and gets no band.
        CentredText(canvas, picture.Width(), middle + 4, overlay.Line);
        return;
    }
    // A notice stands on a dark band, readable over any picture.
    const int band = FontPixelHeight(7) + 6;
    // The band is FontPixelHeight(7)+6 = 9+6 = 15 pixels high, and text at y=3 leaves 3 pixels
    // above and below.
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = clBlack;
    canvas.FillRect({0, 0, picture.Width(), band});
    // The brush is cleared again so the text itself draws no box over the band.
    canvas.Brush.Style = TBrushStyle::bsClear;
    CentredText(canvas, picture.Width(), 3, overlay.Line);
}

}  // namespace ulvaren
