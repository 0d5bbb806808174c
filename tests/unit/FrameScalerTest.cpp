// Enlarging the frame buffer into a screen buffer: every screen pixel shows
// a source pixel in its exact colour, the source's columns and rows each get
// a run of screen pixels in order, none left out and none more than one pixel
// longer than another, and nothing outside the rectangle or the buffer is
// written.
#include "platform/FrameScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ulvaren {
namespace {

constexpr uint32_t Untouched = 0x5A5A5A5AU;
constexpr int SourceW = 5;
constexpr int SourceH = 3;

// Each pixel tells where it comes from: blue its column, green its row.
std::vector<uint8_t> Source()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < SourceH; ++y) {
        for (int x = 0; x < SourceW; ++x) {
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0xC3});
        }
    }
    return pixels;
}

struct Screen {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    Screen(int width, int height) : Width(width), Height(height), Pixels(static_cast<std::size_t>(width * height), Untouched) {}
    [[nodiscard]] uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    DestinationBuffer Buffer()
    {
        return {reinterpret_cast<uint8_t*>(Pixels.data()), Width, Height, static_cast<std::ptrdiff_t>(Width) * 4};
    }
};

void Stretch(FrameScaler& scaler, Screen& screen, const TRect& rect, const PixelLayout& layout)
{
    const std::vector<uint8_t> pixels = Source();
    scaler.Stretch(SourcePicture{pixels.data(), SourceW, SourceH, SourceW * 3}, screen.Buffer(), rect, layout);
}

struct Where {
    int X = -1;
    int Y = -1;
};

// The source pixel a screen pixel shows, or (-1, -1) when it is no source
// pixel in that layout.
Where Decode(uint32_t pixel, const PixelLayout& layout)
{
    const auto channel = [&](int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    const uint32_t colourBits = (0xFFU << layout.RedShift) | (0xFFU << layout.GreenShift) | (0xFFU << layout.BlueShift);
    if (channel(layout.RedShift) != 0xC3 || (pixel & ~colourBits) != layout.Opaque || channel(layout.BlueShift) >= SourceW ||
        channel(layout.GreenShift) >= SourceH) {
        return {};
    }
    return {channel(layout.BlueShift), channel(layout.GreenShift)};
}

// The run lengths of a sequence of source indices that must cover 0..count-1
// in order; empty when they do not.
std::vector<int> Runs(const std::vector<int>& indices, int count)
{
    std::vector<int> runs;
    int expected = 0;
    for (const int index : indices) {
        if (index == expected - 1) {
            ++runs.back();
        } else if (index == expected) {
            runs.push_back(1);
            ++expected;
        } else {
            return {};
        }
    }
    return expected == count ? runs : std::vector<int>{};
}

void ExpectEvenRuns(const std::vector<int>& indices, int count, const std::string& what)
{
    const std::vector<int> runs = Runs(indices, count);
    ASSERT_FALSE(runs.empty()) << what << ": source pixels left out or out of order";
    const auto [shortest, longest] = std::minmax_element(runs.begin(), runs.end());
    EXPECT_LE(*longest - *shortest, 1) << what << ": uneven enlargement";
}

const PixelLayout Xrgb{16, 8, 0, 0};
const PixelLayout Abgr{0, 8, 16, 0xFF000000U};

TEST(FrameScaler, EnlargesEvenlyInTheScreensChannelOrder)
{
    struct Case {
        const char* Name;
        int ScreenW, ScreenH;
        TRect Rect;
        PixelLayout Layout;
    };
    const Case cases[] = {
        {"twice, the window's size", 12, 8, {1, 1, 11, 7}, Xrgb},
        {"twice, red and blue swapped, opaque alpha", 10, 6, {0, 0, 10, 6}, Abgr},
        {"by fractions, as in full screen", 20, 9, {2, 0, 18, 8}, Xrgb},
        {"three times wide, once high", 15, 3, {0, 0, 15, 3}, Abgr},
        {"the same size", 5, 3, {0, 0, 5, 3}, Xrgb},
    };
    FrameScaler scaler;  // one for all: a table kept from the case before must not leak into the next
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Screen screen(c.ScreenW, c.ScreenH);
        Stretch(scaler, screen, c.Rect, c.Layout);
        for (int y = 0; y < screen.Height; ++y) {
            std::vector<int> columns;
            for (int x = 0; x < screen.Width; ++x) {
                const bool inside = x >= c.Rect.Left && x < c.Rect.Right && y >= c.Rect.Top && y < c.Rect.Bottom;
                if (!inside) {
                    ASSERT_EQ(screen.At(x, y), Untouched) << "written outside the rectangle at " << x << "," << y;
                    continue;
                }
                const Where from = Decode(screen.At(x, y), c.Layout);
                ASSERT_GE(from.X, 0) << "not a source pixel at " << x << "," << y;
                ASSERT_EQ(from.Y, Decode(screen.At(c.Rect.Left, y), c.Layout).Y) << "a row mixes source rows";
                columns.push_back(from.X);
            }
            if (y >= c.Rect.Top && y < c.Rect.Bottom) {
                ExpectEvenRuns(columns, SourceW, "row " + std::to_string(y));
            }
        }
        std::vector<int> rows;
        for (int y = c.Rect.Top; y < c.Rect.Bottom; ++y) {
            rows.push_back(Decode(screen.At(c.Rect.Left, y), c.Layout).Y);
        }
        ExpectEvenRuns(rows, SourceH, "rows");
    }
}

TEST(FrameScaler, ARectangleOverTheEdgeShowsWhatFitsOfTheWholePicture)
{
    const TRect rects[] = {{-3, 2, 9, 12}, {4, -5, 16, 4}, {-1, -1, 11, 9}};
    FrameScaler scaler;
    for (const TRect& rect : rects) {
        SCOPED_TRACE(std::to_string(rect.Left) + "," + std::to_string(rect.Top));
        Screen clipped(10, 8);
        Stretch(scaler, clipped, rect, Xrgb);
        // The same picture on a screen large enough to hold all of it.
        constexpr int Margin = 8;
        Screen whole(10 + 2 * Margin, 8 + 2 * Margin);
        FrameScaler fresh;
        Stretch(fresh, whole, {rect.Left + Margin, rect.Top + Margin, rect.Right + Margin, rect.Bottom + Margin}, Xrgb);
        for (int y = 0; y < clipped.Height; ++y) {
            for (int x = 0; x < clipped.Width; ++x) {
                ASSERT_EQ(clipped.At(x, y), whole.At(x + Margin, y + Margin)) << "at " << x << "," << y;
            }
        }
    }
}

TEST(FrameScaler, ARectangleSmallerThanThePictureShowsOnlySourcePixels)
{
    Screen screen(3, 2);
    FrameScaler scaler;
    Stretch(scaler, screen, {0, 0, 3, 2}, Xrgb);
    for (int y = 0; y < 2; ++y) {
        int last = -1;
        for (int x = 0; x < 3; ++x) {
            const Where from = Decode(screen.At(x, y), Xrgb);
            ASSERT_GE(from.X, 0);
            EXPECT_GT(from.X, last) << "columns out of order";
            last = from.X;
        }
    }
}

}  // namespace
}  // namespace ulvaren
