// SPDX-License-Identifier: MIT
// The outline-font text renderer: what it measures is what it draws, only
// glyph pixels change, edges are blended, drawing is clipped to the bitmap.
#include "platform/Bitmap.h"
#include "platform/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace ulvaren {
namespace {

// Channels in the bitmap's byte order (blue, green, red); each differs from the font colour's, so
// any pixel the text touches shows as changed.
constexpr uint8_t BackBlue = 30;
constexpr uint8_t BackGreen = 20;
constexpr uint8_t BackRed = 10;

// Red 200, green 100, blue 0: the blend test uses these channel values as the far ends of every
// edge blend.
TFont TitleFont(int size)
{
    return TFont{"Arial", size, true, RGBColor(200, 100, 0)};
}

// A 320 by 200 picture of one dull colour, so that untouched pixels show.
std::unique_ptr<TBitmap> Background(ITextRenderer* text)
{
    auto bitmap = std::make_unique<TBitmap>(320, 200, text);
    bitmap->Canvas().Brush.Color = RGBColor(BackRed, BackGreen, BackBlue);
    bitmap->Canvas().FillRect({0, 0, 320, 200});
    return bitmap;
}

// Reads three bytes at 3 * x in row y, blue first, the order in which the background constants are
// compared.
bool Untouched(const TBitmap& bitmap, int x, int y)
{
    const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
    return p[0] == BackBlue && p[1] == BackGreen && p[2] == BackRed;
}

// Left and Top start huge and Right and Bottom at -1, so the first changed pixel sets all four;
// with no change Right stays -1, which the empty-text test checks.
struct Box {
    int Left = 1 << 30;
    int Top = 1 << 30;
    int Right = -1;
    int Bottom = -1;
};

// Right and Bottom are exclusive: a single changed pixel at (5, 7) gives the box {5, 7, 6, 8}.
Box ChangedBox(const TBitmap& bitmap)
{
    Box box;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (!Untouched(bitmap, x, y)) {
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
            }
        }
    }
    return box;
}

class TtfText : public ::testing::Test {
protected:
    std::unique_ptr<ITextRenderer> FText = CreateTextRenderer();
};

TEST_F(TtfText, DrawsGlyphPixelsOnlyWithinTheMeasuredCell)
{
    ASSERT_NE(FText, nullptr);
    for (const int size : {10, 7}) {
        SCOPED_TRACE(size);
        const TFont font = TitleFont(size);
        const int width = FText->TextWidth(font, "Vornack");
        // Seven letters must measure more than three times FontPixelHeight(size), so a width near
        // zero cannot pass the bounds below.
        ASSERT_GT(width, 3 * FontPixelHeight(size));
        auto bitmap = Background(FText.get());
        FText->TextOut(*bitmap, 100, 120, font, "Vornack");
        const Box box = ChangedBox(*bitmap);
        // The glyphs start near the cell's left edge and end within its width;
        // capital V sits on the cell's top line less the ascent's spare room.
        EXPECT_GE(box.Left, 100);
        EXPECT_LE(box.Left, 102);
        // Together with the next check, the last glyph pixel ends within 2 pixels inside the
        // measured width and never past it.
        EXPECT_LE(box.Right, 100 + width);
        EXPECT_GE(box.Right, 100 + width - 2);
        // Strictly greater: the cell's top row stays untouched.
        EXPECT_GT(box.Top, 120);
        EXPECT_LE(box.Bottom, 120 + 2 * FontPixelHeight(size));
        EXPECT_GT(box.Bottom - box.Top, FontPixelHeight(size) / 2);
    }
}

TEST_F(TtfText, BlendsEdgesBetweenWhatIsThereAndTheFontColour)
{
    const TFont font = TitleFont(10);
    auto bitmap = Background(FText.get());
    FText->TextOut(*bitmap, 100, 120, font, "Vornack");
    int solid = 0;
    int blended = 0;
    // Scans the 70 by 30 pixels right of and below the drawing point.
    for (int y = 120; y < 150; ++y) {
        for (int x = 100; x < 170; ++x) {
            const uint8_t* p = bitmap->ScanLine(y) + 3 * x;
            if (Untouched(*bitmap, x, y)) {
                continue;
            }
            // Every channel lies between the background's and the font's.
            EXPECT_GE(p[2], BackRed);
            EXPECT_LE(p[2], 200);
            EXPECT_GE(p[1], BackGreen);
            EXPECT_LE(p[1], 100);
            // Blue falls from 30 to 0 while red and green rise, so only its upper bound is
            // checked.
            EXPECT_LE(p[0], BackBlue);
            if (p[2] == 200 && p[1] == 100 && p[0] == 0) {
                ++solid;
            } else {
                ++blended;
            }
        }
    }
    // Both are required: fully covered glyph interiors and partly covered edges.
    EXPECT_GT(solid, 20);
    EXPECT_GT(blended, 20);
}

TEST_F(TtfText, ClipsAtEveryEdgeAndDrawsTheRestUnchanged)
{
    const TFont font = TitleFont(10);
    auto reference = Background(FText.get());
    // The unclipped picture; each case below must equal it moved by its offset.
    FText->TextOut(*reference, 100, 100, font, "Press any key");
    const int width = FText->TextWidth(font, "Press any key");

    struct Case {
        int X;
        int Y;
    };
    // Past the left edge by 20, 15 pixels past the right, cut at the top and bottom, and two
    // wholly off the bitmap, which must leave every pixel untouched.
    for (const Case c : {Case{-20, 100}, Case{320 - width + 15, 100}, Case{100, -6}, Case{100, 192},
                         Case{-500, 100}, Case{100, 400}}) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        auto bitmap = Background(FText.get());
        FText->TextOut(*bitmap, c.X, c.Y, font, "Press any key");
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                // Maps each pixel back to the reference: with c.X = -20, pixel x = 0 compares with
                // reference column 120.
                const int rx = x - c.X + 100;
                const int ry = y - c.Y + 100;
                const bool inside = rx >= 0 && rx < 320 && ry >= 0 && ry < 200;
                const uint8_t* got = bitmap->ScanLine(y) + 3 * x;
                if (inside) {
                    ASSERT_EQ(std::memcmp(got, reference->ScanLine(ry) + 3 * rx, 3), 0) << x << "," << y;
                } else {
                    ASSERT_TRUE(Untouched(*bitmap, x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(TtfText, NothingToDrawHasNoWidthAndChangesNothing)
{
    struct Case {
        TFont Font;
        const char* Text;
    };
    // Empty text, size 0 and a negative size must all measure 0 and draw nothing.
    for (const Case& c : {Case{TitleFont(10), ""}, Case{TitleFont(0), "Vornack"}, Case{TitleFont(-3), "Vornack"}}) {
        SCOPED_TRACE(c.Font.Size);
        EXPECT_EQ(FText->TextWidth(c.Font, c.Text), 0);
        auto bitmap = Background(FText.get());
        FText->TextOut(*bitmap, 10, 10, c.Font, c.Text);
        EXPECT_EQ(ChangedBox(*bitmap).Right, -1);
    }
}

TEST_F(TtfText, MeasuresTheSameStringTheSameWayInEveryFontAndAgain)
{
    const int bold = FText->TextWidth(TitleFont(10), "Vornack");
    TFont regular = TitleFont(10);
    regular.Bold = false;
    // Regular is narrower than bold and size 7 narrower than size 10; the last check measures the
    // same call again for the same answer.
    EXPECT_LT(FText->TextWidth(regular, "Vornack"), bold);
    EXPECT_LT(FText->TextWidth(TitleFont(7), "Vornack"), bold);
    EXPECT_EQ(FText->TextWidth(TitleFont(10), "Vornack"), bold);
}

}  // namespace
}  // namespace ulvaren
