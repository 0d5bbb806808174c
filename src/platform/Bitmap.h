// SPDX-License-Identifier: MIT
// Off-screen 24-bit pictures with row access, and the canvas that draws on
// them: rectangle fill, bitmap copy and text.
#pragma once

#include "platform/TextRenderer.h"
#include "platform/Types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ulvaren {

class TBitmap;

struct TBrush {
    TColor Color = 0xFFFFFF;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

class TCanvas {
public:
    TCanvas(TBitmap& owner, ITextRenderer* text) : FOwner(owner), FText(text) {}

    TFont Font;
    TBrush Brush;

    // Fills r (right and bottom exclusive), clipped to the bitmap, with Brush.Color.
    void FillRect(const TRect& r);
    // Copies every pixel of source with its top-left corner at (x, y), clipped.
    void Draw(int x, int y, const TBitmap& source);
    // Text in the current font. Without a text renderer text has no width and
    // draws nothing. With Brush.Style bsSolid the text cell is filled first.
    int TextWidth(std::string_view text);
    void TextOut(int x, int y, std::string_view text);

private:
    TBitmap& FOwner;
    ITextRenderer* FText;
};

class TBitmap {
public:
    static constexpr int BytesPerPixel = 3;

    // A black picture of width by height pixels; text is drawn with text, when given.
    TBitmap(int width, int height, ITextRenderer* text = nullptr);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    [[nodiscard]] int Width() const { return FWidth; }
    [[nodiscard]] int Height() const { return FHeight; }
    [[nodiscard]] int RowBytes() const { return FWidth * BytesPerPixel; }

    // Row y, top row 0: pixel x at bytes 3x (blue), 3x + 1 (green), 3x + 2 (red).
    // A row outside the picture raises the range error.
    uint8_t* ScanLine(int y);
    [[nodiscard]] const uint8_t* ScanLine(int y) const;

    // All rows, top row first, without padding.
    [[nodiscard]] const std::vector<uint8_t>& Pixels() const { return FPixels; }

    TCanvas& Canvas() { return FCanvas; }

private:
    int FWidth;
    int FHeight;
    std::vector<uint8_t> FPixels;
    TCanvas FCanvas;
};

}  // namespace ulvaren
