// SPDX-License-Identifier: MIT
// The shell on the headless backend: creation, the render rectangle, the
// palette, the title and the keys.
#include "GameHarness.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

TEST(RenderRect, FullScreenSizes)
{
    struct Case {
        int CW, CH;
        TRect R;
    };
    const Case cases[] = {
        {640, 400, {0, 0, 640, 400}},      {800, 600, {0, 50, 800, 550}},
        {1024, 768, {0, 64, 1024, 704}},   {1280, 1024, {0, 112, 1280, 912}},
        {1366, 768, {69, 0, 1297, 767}},   {1536, 864, {77, 0, 1459, 864}},
        {1920, 1080, {96, 0, 1824, 1080}}, {1920, 1200, {0, 0, 1920, 1200}},
        {2560, 1440, {128, 0, 2432, 1440}}, {3840, 2160, {192, 0, 3648, 2160}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        GameHarness h(dir.Path(), {}, {c.CW, c.CH, false});
        TRect windowed;
        h.P().GetRenderRect(windowed);
        EXPECT_EQ(windowed, (TRect{0, 0, 640, 400}));
        h.KeyDown(vk::Return, true);
        TRect R;
        h.P().GetRenderRect(R);
        EXPECT_EQ(R, c.R) << c.CW << "x" << c.CH;
    }
}

}  // namespace
}  // namespace ulvaren::test
