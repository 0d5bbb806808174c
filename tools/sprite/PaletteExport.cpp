// SPDX-License-Identifier: MIT
// The palette as a GIMP palette file and as a swatch picture.
#include "PaletteExport.h"

#include "PaletteMatch.h"

#include <array>
#include <cstdio>

namespace ulvaren::tools {

namespace {

// Digits 0 to 9, 3 by 5 pixels, one row a byte with the left pixel in bit 2.
constexpr std::array<std::array<uint8_t, 5>, 10> Digits{{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};
// Each font pixel is drawn DigitScale by DigitScale, so a digit is 6 by 10 pixels.
constexpr int DigitScale = 2;
constexpr int DigitWidth = 3 * DigitScale;
constexpr int DigitHeight = 5 * DigitScale;
constexpr int DigitGap = 2;

// Pixels holds three bytes a pixel (R, G, B) and Alpha holds one; x and y must lie inside the
// image.
void SetPixel(TRgbImage& image, int x, int y, PaletteColour c, uint8_t alpha)
{
    const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x);
    image.Pixels[at * 3] = c.R;
    image.Pixels[at * 3 + 1] = c.G;
    image.Pixels[at * 3 + 2] = c.B;
    image.Alpha[at] = alpha;
}

void DrawNumber(TRgbImage& image, int left, int top, int number, PaletteColour ink)
{
    const std::string text = std::to_string(number);
    // Centres the number in its cell: "255" is 3 × 8 − 2 = 22 pixels wide, so it starts 3 pixels
    // in from the edge of a 28-wide cell, and a 10-high digit starts 3 pixels down in a 16-high
    // cell.
    const int width = static_cast<int>(text.size()) * (DigitWidth + DigitGap) - DigitGap;
    int x = left + (SwatchCellWidth - width) / 2;
    const int y = top + (SwatchCellHeight - DigitHeight) / 2;
    for (const char digit : text) {
        const auto& glyph = Digits[static_cast<std::size_t>(digit - '0')];
        for (int row = 0; row < DigitHeight; ++row) {
            for (int col = 0; col < DigitWidth; ++col) {
                // col / DigitScale is the font column, 0 to 2; shifting right by 2 minus that
                // column brings its bit to the bottom, with the left column in bit 2.
                if ((glyph[static_cast<std::size_t>(row / DigitScale)] >> (2 - col / DigitScale) & 1) != 0) {
                    SetPixel(image, x + col, y + row, ink, 255);
                }
            }
        }
        x += DigitWidth + DigitGap;
    }
}

// Black digits on light colours, white on dark ones.
PaletteColour InkFor(PaletteColour c)
{
    // The weights sum to 1000, so the test asks whether the weighted mean is above 128: red (255,
    // 0, 0) gives 76245 and white ink, while yellow (255, 255, 0) gives 225930 and black ink.
    const int luma = 299 * c.R + 587 * c.G + 114 * c.B;
    return luma > 128 * 1000 ? PaletteColour{0, 0, 0} : PaletteColour{255, 255, 255};
}

}  // namespace

std::string GimpPalette()
{
    std::string text = "GIMP Palette\nName: Ulvaren\nColumns: 16\n#\n";
    char line[64];
    for (int index = 0; index < 256; ++index) {
        const PaletteColour c = PaletteColourOf(static_cast<uint8_t>(index));
        // Each line is R, G and B padded to three places, then a tab, then the colour's name.
        std::snprintf(line, sizeof line, "%3u %3u %3u\tIndex %d%s\n", c.R, c.G, c.B, index,
                      index == 0 ? " (transparent)" : "");
        text += line;
    }
    return text;
}

TRgbImage PaletteSwatch()
{
    TRgbImage image;
    image.Width = 16 * SwatchCellWidth;
    image.Height = 16 * SwatchCellHeight;
    const auto area = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
    image.Pixels.assign(area * 3, 0);
    image.Alpha.assign(area, 0);
    for (int index = 0; index < 256; ++index) {
        // Index 37 lies in row 2, column 5, so its cell starts at left 140, top 32.
        const int left = index % 16 * SwatchCellWidth;
        const int top = index / 16 * SwatchCellHeight;
        const PaletteColour c = PaletteColourOf(static_cast<uint8_t>(index));
        for (int y = top; y < top + SwatchCellHeight; ++y) {
            for (int x = left; x < left + SwatchCellWidth; ++x) {
                // Index 0 keeps its colour bytes but gets alpha 0, so its cell is clear in the
                // picture.
                SetPixel(image, x, y, c, index == 0 ? 0 : 255);
            }
        }
        // Index 0's digits use colour 7 at full alpha, because its clear cell has no colour to
        // stand out against.
        DrawNumber(image, left, top, index, index == 0 ? PaletteColourOf(7) : InkFor(c));
    }
    return image;
}

}  // namespace ulvaren::tools
