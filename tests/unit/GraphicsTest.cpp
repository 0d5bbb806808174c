// SPDX-License-Identifier: MIT
// The palette, the sprite file loader and the blitter.
#include "GameHarness.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

// The packed value has blue in its high byte and red in its low one, which is how the blit tests
// read it back: index 1 is 0xAA0000, blue, and index 4 is 0x0000AA, red.
TEST(Palette, PacksTheTableEntryByEntry)
{
    struct Case {
        int Index;
        uint32_t Packed;
    };
    const Case cases[] = {
        {0, 0x000000},  {1, 0xAA0000},  {4, 0x0000AA},  {6, 0x0055AA},   {7, 0xAAAAAA},   {8, 0x555555},
        {15, 0xFFFFFF}, {16, 0x000000}, {19, 0x353535}, {31, 0xFFFFFF},  {32, 0xFF0000},  {33, 0xFF0041},
        {36, 0xFF00FF}, {40, 0x0000FF}, {44, 0x00FFFF}, {48, 0x00FF00},  {52, 0xFFFF00},  {55, 0xFF4100},
        {56, 0xFF8282}, {104, 0x710000}, {127, 0x711C00}, {224, 0x412C2C}, {247, 0x41302C},
        {248, 0x000000}, {255, 0x000000},
    };
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    for (const Case& c : cases) {
        EXPECT_EQ(h.P().FPal()[c.Index], c.Packed) << "index " << c.Index;
    }
    // The whole tail from 248 to 255 is zero, not only the two ends listed among the cases.
    for (int i = 248; i <= 255; ++i) {
        EXPECT_EQ(h.P().FPal()[i], 0u);
    }
}

// Which exception LoadSprite threw, if any.
enum class Raises { Nothing, Read, Range };

// The header holds width then height as 16-bit little-endian fields, each one less than the size,
// followed by the pixels row by row: {0,0,0,0,7} is one pixel of index 7, and 0x13 and 0x09 give
// 20 by 10.
TEST(LoadSprite, FileCases)
{
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool Result;
        Raises Error;
        uint16_t W, H;
        std::vector<uint8_t> Pixels;
    };
    std::vector<uint8_t> twentyByTen{0x13, 0x00, 0x09, 0x00};
    twentyByTen.resize(4 + 200, 9);
    std::vector<uint8_t> trailing{0, 0, 1, 0, 5, 6, 7, 8, 9};
    // A field of FFFF, meaning a size of 65536, raises a range error, as does a product of 2^31 or
    // more (65535 squared). The width is stored before the height is checked, so the height case
    // keeps W 2. Below that bound, a short file is a read error: 46341 by 46340 is 2,147,441,940,
    // just under 2^31, and the PNG's first four bytes read as 20618 by 18255.
    const Case cases[] = {
        {"one pixel", {0, 0, 0, 0, 7}, true, Raises::Nothing, 1, 1, {7}},
        {"20 by 10", twentyByTen, true, Raises::Nothing, 20, 10, std::vector<uint8_t>(200, 9)},
        {"bytes after the picture", trailing, true, Raises::Nothing, 1, 2, {5, 6}},
        {"header without pixels", {0, 0, 0, 0}, false, Raises::Read, 1, 1, {}},
        {"empty file", {}, false, Raises::Read, 0, 0, {}},
        {"three bytes", {1, 0, 1}, false, Raises::Read, 0, 0, {}},
        {"width field FFFF", {0xFF, 0xFF, 0, 0, 1}, false, Raises::Range, 0, 0, {}},
        {"height field FFFF", {1, 0, 0xFF, 0xFF, 1}, false, Raises::Range, 2, 0, {}},
        {"2^31 pixels or more", {0xFE, 0xFF, 0xFE, 0xFF}, false, Raises::Range, 65535, 65535, {}},
        {"pixels cut short", {2, 0, 0, 0, 4, 5}, false, Raises::Read, 3, 1, {}},
        // Nothing may be allocated for pixels the file does not hold.
        {"header alone promising 46341 x 46340", {0x04, 0xB5, 0x03, 0xB5}, false, Raises::Read, 46341, 46340, {}},
        {"a PNG file named as a sprite", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D}, false,
         Raises::Read, 20618, 18255, {}},
    };
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = dir.Write("s.IMG", c.Bytes).string();
        // The slot is prefilled, so each case shows that the old pixels are gone on success and
        // failure alike, and what W and H were left at.
        TSprite s{2, 2, {3, 3, 3, 3}};  // an old picture that must not survive
        bool result = false;
        Raises raised = Raises::Nothing;
        std::string message;
        try {
            result = h.P().LoadSprite(file, s);
        } catch (const EReadError& e) {
            raised = Raises::Read;
            message = e.what();
        } catch (const ERangeError& e) {
            raised = Raises::Range;
            message = e.what();
        }
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(raised, c.Error);
        if (raised != Raises::Nothing) {
            // Each raised message names the file's full path.
            EXPECT_NE(message.find(file), std::string::npos) << message;
        }
        EXPECT_EQ(s.W, c.W);
        EXPECT_EQ(s.H, c.H);
        EXPECT_EQ(s.Pixels, c.Pixels);
    }
}

// A folder, a pipe, a device or a mode 000 file is refused with EFOpenError, and the slot is
// emptied. The waiting bytes form a valid 1 by 1 sprite, so a reader that opened the pipe would
// load it and reach ADD_FAILURE instead of hanging.
TEST(LoadSprite, OnlyRegularFilesAreRead)
{
    struct Case {
        const char* Name;
        NotAFile Kind;
        const char* Reason;
    };
    const Case cases[] = {
        {"folder", NotAFile::Folder, "It is not a regular file."},
        {"named pipe", NotAFile::Pipe, "It is not a regular file."},
        {"device", NotAFile::Device, "It is not a regular file."},
        {"mode 000", NotAFile::Unreadable, "Permission denied"},
    };
    const auto runCase = [](const Case& c) {
        TempDir dir;
        const NotAFileAt there(dir, "s.IMG", c.Kind, {0, 0, 0, 0, 7});
        GameHarness h(dir.Path(), {}, {.WithText = false});
        TSprite s{1, 1, {5}};
        const std::string file = (dir.Path() / "s.IMG").string();
        try {
            h.P().LoadSprite(file, s);
            ADD_FAILURE() << "loaded";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + file + "\". " + c.Reason);
        }
        EXPECT_EQ(s.W, 0);
        EXPECT_TRUE(s.Pixels.empty());
    };
    std::string notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Root reads mode 000 files, so this case runs without root. Its reason for not running is
        // kept and reported after the loop, so the other cases count either way.
        if (c.Kind == NotAFile::Unreadable) {
            notRun = RunWithoutRoot([&] { runCase(c); });
        } else {
            runCase(c);
        }
    }
    if (!notRun.empty()) {
        GTEST_SKIP() << "the case of mode 000 did not run: " << notRun;
    }
}

// A missing file is not an error: LoadSprite returns false, throws nothing, shows no message and
// empties the slot.
TEST(LoadSprite, MissingFileEmptiesTheSlotSilently)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    TSprite s{1, 1, {5}};
    EXPECT_FALSE(h.P().LoadSprite((dir.Path() / "none.IMG").string(), s));
    EXPECT_EQ(s.W, 0);
    EXPECT_EQ(s.H, 0);
    EXPECT_TRUE(s.Pixels.empty());
    EXPECT_TRUE(h.Messages().empty());
}

// A 10 by 10 sprite whose pixel (c, r) has index 10 * r + c + 100.
TSprite Numbered()
{
    TSprite s{10, 10, {}};
    for (int i = 0; i < 100; ++i) {
        s.Pixels.push_back(static_cast<uint8_t>(100 + i));
    }
    return s;
}

// The cases place the frame at 320 by 200. Each frame pixel inside Drawn must show the sprite
// pixel at its offset from (AX, AY): in the top left case, frame (0, 0) shows sprite (5, 5), which
// is index 155. Coordinates near the int32 limits draw nothing.
TEST(BlitSprite, ClipsAtTheFrameEdges)
{
    struct Case {
        const char* Name;
        int32_t AX, AY;
        TRect Drawn;    // frame pixels that receive the sprite, right and bottom exclusive
    };
    const Case cases[] = {
        {"top left", -5, -5, {0, 0, 5, 5}},
        {"bottom right", 315, 195, {315, 195, 320, 200}},
        {"right of the frame", 320, 0, {0, 0, 0, 0}},
        {"above the frame", 0, -10, {0, 0, 0, 0}},
        {"far away", -2000000000, 2000000000, {0, 0, 0, 0}},
        {"inside", 100, 50, {100, 50, 110, 60}},
    };
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    const TSprite s = Numbered();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh frame that is all zero, so any stray pixel fails.
        TBitmap bmp(GW, GH);
        h.P().BlitSprite(bmp, c.AX, c.AY, s);
        for (int y = 0; y < GH; ++y) {
            for (int x = 0; x < GW; ++x) {
                const uint8_t* p = bmp.ScanLine(y) + 3 * x;
                const bool inside = x >= c.Drawn.Left && x < c.Drawn.Right && y >= c.Drawn.Top && y < c.Drawn.Bottom;
                const uint32_t expected = inside ? h.P().FPal()[100 + 10 * (y - c.AY) + (x - c.AX)] : 0;
                // Bitmap rows hold blue, green and red for each pixel; this repacks them with red
                // lowest to compare against the palette.
                const uint32_t got = p[2] | (p[1] << 8) | (p[0] << 16);
                ASSERT_EQ(got, expected) << x << "," << y;
            }
        }
    }
}

// Placed at -40, frame columns 0 to 319 show sprite columns 40 to 359, which are all index 1. Both
// index-4 bands fall outside the frame, so no red byte appears.
TEST(BlitSprite, WideSpriteShowsTheColumnsInsideTheFrame)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    TSprite s{400, 1, {}};
    for (int i = 0; i < 400; ++i) {
        s.Pixels.push_back(i < 40 || i >= 360 ? 4 : 1);  // red outside, blue inside
    }
    TBitmap bmp(GW, GH);
    h.P().BlitSprite(bmp, -40, 0, s);
    for (int x = 0; x < GW; ++x) {
        const uint8_t* p = bmp.ScanLine(0) + 3 * x;
        EXPECT_EQ(p[0], 0xAA) << x;  // blue byte first
        EXPECT_EQ(p[2], 0x00) << x;
    }
}

// Over a background of RGBColor(1, 2, 3), stored as the bytes 3, 2, 1, index 0 leaves the
// background, while indexes 1 and 4 write the palette's blue and red. Blitting twice gives the
// same row, so pixels replace rather than mix. A sprite with no pixels or with zero height changes
// nothing.
TEST(BlitSprite, IndexZeroIsTransparentAndOthersReplace)
{
    TempDir dir;
    GameHarness h(dir.Path(), {}, {.WithText = false});
    TBitmap bmp(GW, GH);
    bmp.Canvas().Brush.Color = RGBColor(1, 2, 3);
    bmp.Canvas().FillRect({0, 0, GW, GH});
    const TSprite s{3, 1, {0, 1, 4}};
    h.P().BlitSprite(bmp, 0, 0, s);
    h.P().BlitSprite(bmp, 0, 0, s);
    const uint8_t* p = bmp.ScanLine(0);
    const std::vector<uint8_t> row(p, p + 9);
    EXPECT_EQ(row, (std::vector<uint8_t>{3, 2, 1, 0xAA, 0, 0, 0, 0, 0xAA}));
    TBitmap untouched(GW, GH);
    h.P().BlitSprite(untouched, 0, 0, TSprite{});
    h.P().BlitSprite(untouched, 0, 0, TSprite{5, 0, {}});
    EXPECT_EQ(untouched.Pixels(), std::vector<uint8_t>(GW * GH * 3, 0));
}

}  // namespace
}  // namespace ulvaren::test
