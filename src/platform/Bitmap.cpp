// SPDX-License-Identifier: MIT
// 24-bit bitmaps and their canvas.
#include "platform/Bitmap.h"

#include "platform/Errors.h"

#include <algorithm>
#include <cstring>

namespace ulvaren {

// Negative sizes clamp to zero, so the picture is then empty. The pixel count is multiplied in
// size_t so that a large width times height cannot overflow int. FCanvas is declared after the
// pixels and only keeps the reference to *this.
TBitmap::TBitmap(int width, int height, ITextRenderer* text)
    : FWidth(std::max(width, 0)),
      FHeight(std::max(height, 0)),
      FPixels(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight) * BytesPerPixel, 0),
      FCanvas(*this, text)
{
}

uint8_t* TBitmap::ScanLine(int y)
{
    // Rows are packed with no padding, so row y starts at y times RowBytes: at width 10 a row is
    // 30 bytes and row 2 starts at byte 60.
    if (y < 0 || y >= FHeight) {
        throw ERangeError();
    }
    return FPixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(RowBytes());
}

const uint8_t* TBitmap::ScanLine(int y) const
{
    if (y < 0 || y >= FHeight) {
        throw ERangeError();
    }
    return FPixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(RowBytes());
}

void TCanvas::FillRect(const TRect& r)
{
    // The rectangle is clipped to the bitmap first, so a rectangle wholly outside it, or one with
    // right not past left, paints nothing.
    const int left = std::max(r.Left, 0);
    const int top = std::max(r.Top, 0);
    const int right = std::min(r.Right, FOwner.Width());
    const int bottom = std::min(r.Bottom, FOwner.Height());
    if (left >= right || top >= bottom) {
        return;
    }
    const uint8_t blue = BlueOf(Brush.Color);
    const uint8_t green = GreenOf(Brush.Color);
    const uint8_t red = RedOf(Brush.Color);
    // Only the first clipped row is written pixel by pixel, in blue, green, red byte order.
    uint8_t* first = FOwner.ScanLine(top) + left * TBitmap::BytesPerPixel;
    for (uint8_t* p = first; p < first + (right - left) * TBitmap::BytesPerPixel;) {
        *p++ = blue;
        *p++ = green;
        *p++ = red;
    }
    // The other rows are copies of the first: a block copy, where three bytes
    // a pixel keep a loop from writing whole words.
    const auto bytes = static_cast<std::size_t>(right - left) * TBitmap::BytesPerPixel;
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(FOwner.ScanLine(y) + left * TBitmap::BytesPerPixel, first, bytes);
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& source)
{
    // Only the columns are clipped up front; rows are clipped one at a time in the loop. The
    // source offset left - x skips the source columns left of the target's edge: at x = -4,
    // copying starts at source column 4.
    const int left = std::max(x, 0);
    const int right = std::min(x + source.Width(), FOwner.Width());
    if (left >= right) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(right - left) * TBitmap::BytesPerPixel;
    for (int row = 0; row < source.Height(); ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= FOwner.Height()) {
            continue;
        }
        std::memcpy(FOwner.ScanLine(ty) + left * TBitmap::BytesPerPixel,
                    source.ScanLine(row) + (left - x) * TBitmap::BytesPerPixel, bytes);
    }
}

int TCanvas::TextWidth(std::string_view text)
{
    return FText != nullptr ? FText->TextWidth(Font, text) : 0;
}

void TCanvas::TextOut(int x, int y, std::string_view text)
{
    if (FText == nullptr) {
        return;
    }
    // The filled cell is as wide as the text and FontPixelHeight(Font.Size) tall. It is painted
    // before the glyphs so that they land on top of it.
    if (Brush.Style == TBrushStyle::bsSolid) {
        const int height = FontPixelHeight(Font.Size);
        FillRect({x, y, x + FText->TextWidth(Font, text), y + height});
    }
    FText->TextOut(FOwner, x, y, Font, text);
}

}  // namespace ulvaren
