// Text drawn from captured coverage must come out exactly as the outline
// renderer draws it, wherever and in whatever colour the game draws it.
#include "platform/Bitmap.h"
#include "platform/web/MaskText.h"

#include <gtest/gtest.h>

#include <vector>

namespace ulvaren {
namespace {

TFont TitleFont(int size)
{
    TFont font;
    font.Name = "Arial";
    font.Size = size;
    font.Bold = true;
    return font;
}

// A background that is not black, so blending shows.
void Paint(TBitmap& picture)
{
    for (int y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.ScanLine(y);
        for (int i = 0; i < picture.RowBytes(); ++i) {
            row[i] = static_cast<uint8_t>((y * 7 + i * 13) & 0xFF);
        }
    }
}

class MaskText : public ::testing::Test {
protected:
    void SetUp() override
    {
        Outline = CreateTextRenderer();
        Requests = {{TitleFont(10), "Vornack"}, {TitleFont(7), "Press any key to start"}};
        Set = CaptureMasks(*Outline, Requests);
        Masks = CreateMaskTextRenderer(Set.Entries, Set.Coverage);
        if (Outline->TextWidth(Requests[0].Font, Requests[0].Text) == 0) {
            GTEST_SKIP() << "no outline font for Arial on this machine";
        }
    }

    std::unique_ptr<ITextRenderer> Outline;
    std::vector<TMaskRequest> Requests;
    TMaskSet Set;
    std::unique_ptr<ITextRenderer> Masks;
};

TEST_F(MaskText, CapturedStringsDrawTheOutlineRenderersPixels)
{
    struct Case {
        int Request;
        int X;
        int Y;
        TColor Color;
    };
    const Case cases[] = {
        {0, 135, 120, RGBColor(255, 63, 0)},  // the title's places and colours
        {1, 106, 145, RGBColor(127, 127, 127)},
        {0, 135, 120, RGBColor(4, 1, 0)},     // the first fade step
        {1, -20, -3, RGBColor(200, 10, 90)},  // cut at the top left
        {0, 300, 195, RGBColor(9, 250, 33)},  // cut at the bottom right
    };
    for (const Case& c : cases) {
        TFont font = Requests[c.Request].Font;
        font.Color = c.Color;
        const std::string& text = Requests[c.Request].Text;
        EXPECT_EQ(Masks->TextWidth(font, text), Outline->TextWidth(font, text)) << text;
        TBitmap expected(320, 200);
        TBitmap actual(320, 200);
        Paint(expected);
        Paint(actual);
        Outline->TextOut(expected, c.X, c.Y, font, text);
        Masks->TextOut(actual, c.X, c.Y, font, text);
        EXPECT_EQ(actual.Pixels(), expected.Pixels()) << text << " at " << c.X << "," << c.Y;
    }
}

TEST_F(MaskText, OtherStringsAreMadeOfTheirCharacters)
{
    const TFont font = TitleFont(10);
    const int v = Masks->TextWidth(font, "V");
    const int k = Masks->TextWidth(font, "k");
    ASSERT_GT(v, 0);
    ASSERT_GT(k, 0);
    EXPECT_EQ(Masks->TextWidth(font, "Vk"), v + k);
    // Characters and fonts never captured have no width and draw nothing.
    EXPECT_EQ(Masks->TextWidth(font, "\xc3\xa9"), 0);
    EXPECT_EQ(Masks->TextWidth(TitleFont(12), "Vornack"), 0);
    TBitmap picture(40, 20);
    Masks->TextOut(picture, 0, 0, TitleFont(12), "Vornack");
    EXPECT_EQ(picture.Pixels(), std::vector<uint8_t>(40 * 20 * 3, 0));

    // The pieces land side by side, each as drawn alone.
    TFont white = font;
    white.Color = RGBColor(255, 255, 255);
    TBitmap joined(v + k, 20);
    TBitmap apart(v + k, 20);
    Masks->TextOut(joined, 0, 0, white, "Vk");
    Masks->TextOut(apart, 0, 0, white, "V");
    Masks->TextOut(apart, v, 0, white, "k");
    EXPECT_EQ(joined.Pixels(), apart.Pixels());
}

}  // namespace
}  // namespace ulvaren
