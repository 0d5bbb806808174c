// The player's window settings on the headless backend: the window's scale
// and whole-multiple full screen. Without settings the existing shell tests
// hold the window to 640 by 400 and the letterbox.
#include "GameHarness.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

TEST(PlayerWindow, ScaleSizesTheClientAreaAndThePicture)
{
    TempDir dir;
    for (const int scale : {1, 2, 3, 8}) {
        HarnessOptions options;
        options.WithText = false;
        options.Window.Scale = scale;
        GameHarness h(dir.Path(), {}, options);
        const TRect client{0, 0, 320 * scale, 200 * scale};
        EXPECT_EQ(h.Form().ClientRect(), client) << "scale " << scale;
        TRect R;
        h.P().GetRenderRect(R);
        EXPECT_EQ(R, client) << "scale " << scale;

        // Full screen and back: the same window again.
        h.KeyDown(vk::Return, true);
        h.KeyDown(vk::Return, true);
        EXPECT_EQ(h.Form().ClientRect(), client) << "scale " << scale;
        h.P().GetRenderRect(R);
        EXPECT_EQ(R, client) << "scale " << scale;
    }
}

TEST(PlayerWindow, IntegerScaleFullScreenUsesTheLargestWholeMultiple)
{
    struct Case {
        int CW, CH;
        TRect R;
    };
    const Case cases[] = {
        {640, 400, {0, 0, 640, 400}},          // exactly 2
        {1366, 768, {203, 84, 1163, 684}},     // 3, where the letterbox scales by 3.84
        {1920, 1080, {160, 40, 1760, 1040}},   // 5, limited by the height
        {2560, 1080, {480, 40, 2080, 1040}},   // 5, wide screen
        {1280, 1024, {0, 112, 1280, 912}},     // 4, limited by the width
        {3840, 2160, {320, 80, 3520, 2080}},   // 10
        {641, 401, {0, 0, 640, 400}},          // an odd pixel left over stays right and down
        {300, 180, {6, 0, 294, 180}},          // not even 1: the letterbox instead
    };
    TempDir dir;
    for (const Case& c : cases) {
        HarnessOptions options{c.CW, c.CH, false};
        options.Window.IntegerScale = true;
        options.Window.Scale = 3;
        GameHarness h(dir.Path(), {}, options);
        TRect R;
        h.P().GetRenderRect(R);
        EXPECT_EQ(R, (TRect{0, 0, 960, 600})) << "the window is not scaled by whole multiples twice";
        h.KeyDown(vk::Return, true);
        h.P().GetRenderRect(R);
        EXPECT_EQ(R, c.R) << c.CW << "x" << c.CH;
    }
}

TEST(PlayerWindow, IntegerScaleBarsAreBlack)
{
    // A title picture of one colour all over: every pixel of the client area
    // outside the rectangle must be the black of the bars.
    TempDir dir;
    dir.Write("VORNACK.PIC", SolidSprite(320, 160, 15));
    HarnessOptions options{1366, 768, false};
    options.Window.IntegerScale = true;
    GameHarness h(dir.Path(), {}, options);
    h.KeyDown(vk::Return, true);
    h.Paint();
    const TBitmap& client = h.Host().ClientImage();
    ASSERT_EQ(client.Width(), 1366);
    const auto white = [&](int x, int y) { return client.ScanLine(y)[3 * x] == 0xFF; };
    // The picture spans rows 40 to 199 of the frame buffer: 3 screen rows each.
    EXPECT_TRUE(white(203, 84 + 3 * 40));
    EXPECT_TRUE(white(1162, 683));
    EXPECT_FALSE(white(202, 84 + 3 * 40));
    EXPECT_FALSE(white(1163, 683));
    EXPECT_FALSE(white(700, 684));
}

}  // namespace
}  // namespace ulvaren::test
