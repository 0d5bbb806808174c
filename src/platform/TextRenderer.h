// SPDX-License-Identifier: MIT
// What a canvas needs of a text renderer. The one implementation draws with
// scalable outline fonts; both backends share it, so a headless run draws the
// same glyphs as the window.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ulvaren {

class TBitmap;

struct TFont {
    std::string Name = "Arial";
    int Size = 10;  // points; the pixel height is Size * 96 / 72, rounded
    bool Bold = false;
    TColor Color = clBlack;
};

class ITextRenderer {
public:
    virtual ~ITextRenderer() = default;
    // Width in pixels of text in font, as TextOut would draw it.
    virtual int TextWidth(const TFont& font, std::string_view text) = 0;
    // Draws text with the top-left corner of its cell at (x, y), clipped to
    // the bitmap. Only glyph pixels change; smoothed edges are blended over
    // what is there.
    virtual void TextOut(TBitmap& target, int x, int y, const TFont& font, std::string_view text) = 0;
};

// The pixel height of a font size in points at 96 dots per inch.
constexpr int FontPixelHeight(int points)
{
    const int scaled = points * 96;
    return (scaled + (scaled >= 0 ? 36 : -36)) / 72;
}

}  // namespace ulvaren

#include <memory>

namespace ulvaren {

// The outline-font renderer both backends draw text with. Fonts are matched
// by name through the system's font configuration.
std::unique_ptr<ITextRenderer> CreateTextRenderer();

}  // namespace ulvaren
