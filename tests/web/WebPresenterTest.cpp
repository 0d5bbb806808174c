// SPDX-License-Identifier: MIT
// The page's canvas is drawn only when what it shows would change.
#include "platform/web/WebPresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ulvaren {
namespace {

// Records what reached the canvas, one line a call.
class RecordingCanvas final : public IWebCanvas {
public:
    void Fill(const TRect& r, TColor color) override
    {
        Calls.push_back("fill " + Rect(r) + " " + std::to_string(color));
    }
    void Present(const uint8_t* rgba, int width, int height, const TRect& dest) override
    {
        Calls.push_back("present " + std::to_string(width) + "x" + std::to_string(height) + " " + Rect(dest) +
                        " first " + std::to_string(rgba[0]) + "," + std::to_string(rgba[1]) + "," +
                        std::to_string(rgba[2]));
    }
    std::vector<std::string> Calls;

private:
    static std::string Rect(const TRect& r)
    {
        return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
               std::to_string(r.Bottom);
    }
};

void SetPixel(TBitmap& bitmap, int x, int y, uint8_t blue, uint8_t green, uint8_t red)
{
    uint8_t* p = bitmap.ScanLine(y) + x * TBitmap::BytesPerPixel;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
}

constexpr TRect Window{0, 0, 640, 400};

TEST(WebPresenter, AStillPictureIsDrawnOnceAndAnyChangeAgain)
{
    RecordingCanvas canvas;
    WebPresenter presenter(canvas);
    TBitmap frame(320, 200);
    SetPixel(frame, 0, 0, 1, 2, 3);

    presenter.Stretch(Window, frame);
    presenter.Stretch(Window, frame);
    ASSERT_EQ(canvas.Calls.size(), 1U);
    // Red first, as the canvas takes it.
    EXPECT_EQ(canvas.Calls[0], "present 320x200 0,0,640,400 first 3,2,1");

    SetPixel(frame, 319, 199, 9, 9, 9);  // the last pixel alone
    presenter.Stretch(Window, frame);
    presenter.Stretch(TRect{10, 0, 650, 400}, frame);  // elsewhere
    presenter.Invalidate();                            // the canvas was resized
    presenter.Stretch(TRect{10, 0, 650, 400}, frame);
    EXPECT_EQ(canvas.Calls.size(), 4U);
}

TEST(WebPresenter, FillsAreSkippedWhereTheCanvasHasTheirColourAndRedoneWhereOverdrawn)
{
    RecordingCanvas canvas;
    WebPresenter presenter(canvas);
    TBitmap frame(320, 200);
    const TRect screen{0, 0, 1920, 1080};
    const TRect picture{96, 0, 1824, 1080};

    // Full screen: the whole client black, then each frame's bars and picture.
    presenter.Fill(screen, clBlack);
    for (int i = 0; i < 3; ++i) {
        presenter.Fill(TRect{0, 0, 96, 1080}, clBlack);
        presenter.Fill(TRect{1824, 0, 1920, 1080}, clBlack);
        presenter.Fill(TRect{0, 0, 1920, 0}, clBlack);  // empty: nothing
        presenter.Stretch(picture, frame);
    }
    // The first bars lie in the black screen; the picture then covers part
    // of that fill, so the bars are drawn once more, and then never again.
    const std::vector<std::string> expected{
        "fill 0,0,1920,1080 0",
        "present 320x200 96,0,1824,1080 first 0,0,0",
        "fill 0,0,96,1080 0",
        "fill 1824,0,1920,1080 0",
    };
    EXPECT_EQ(canvas.Calls, expected);

    // A fill over the picture means the picture must be drawn again; another
    // colour is no fill already shown.
    presenter.Fill(TRect{100, 100, 200, 200}, RGBColor(255, 0, 0));
    presenter.Stretch(picture, frame);
    presenter.Fill(TRect{0, 0, 96, 1080}, RGBColor(0, 0, 255));
    EXPECT_EQ(canvas.Calls.size(), expected.size() + 3);
}

}  // namespace
}  // namespace ulvaren
