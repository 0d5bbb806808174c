// SPDX-License-Identifier: MIT
// Picture files: what is written reads back the same, and damaged or
// unwritable files are refused with the file's name.
#include "GameHarness.h"
#include "ImageFile.h"
#include "PngStore.h"

#include <gtest/gtest.h>

#include <tuple>

namespace ulvaren::test {
namespace {

// Fills the image row by row with three bytes per pixel in red, green, blue order, and the
// products wrap as uint8_t (x = 37 gives 37 * 7 = 259, stored as 3). Alpha gets one byte per pixel
// only when withAlpha is set, alternating 255 and 0 in a checkerboard; otherwise Alpha stays
// empty.
TRgbImage Gradient(int width, int height, bool withAlpha)
{
    TRgbImage image;
    image.Width = width;
    image.Height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.Pixels.push_back(static_cast<uint8_t>(x * 7));
            image.Pixels.push_back(static_cast<uint8_t>(y * 13));
            image.Pixels.push_back(static_cast<uint8_t>(x ^ y));
            if (withAlpha) {
                image.Alpha.push_back(static_cast<uint8_t>((x + y) % 2 == 0 ? 255 : 0));
            }
        }
    }
    return image;
}

TEST(ImageFile, WrittenPicturesReadBackTheSame)
{
    TempDir dir;
    struct Case {
        const char* Name;
        bool WithAlpha;
        bool AlphaKept;
    };
    // The extension picks the format whatever its case ("b.PNG" is written as PNG). A PPM holds no
    // alpha, so d.ppm is written with alpha and reads back with none, while c.png keeps it.
    const Case cases[] = {
        {"a.ppm", false, false}, {"b.PNG", false, false}, {"c.png", true, true}, {"d.ppm", true, false},
    };
    for (const Case& c : cases) {
        const TRgbImage image = Gradient(37, 11, c.WithAlpha);
        const std::string file = (dir.Path() / c.Name).string();
        WriteImage(file, image);
        const TRgbImage back = ReadImage(file);
        EXPECT_EQ(back.Width, 37) << c.Name;
        EXPECT_EQ(back.Height, 11) << c.Name;
        EXPECT_EQ(back.Pixels, image.Pixels) << c.Name;
        // When alpha is not kept, the expected Alpha is the empty vector, not a row of 255s.
        EXPECT_EQ(back.Alpha, c.AlphaKept ? image.Alpha : std::vector<uint8_t>{}) << c.Name;
    }
}

// The uncompressed writer of builds without libpng, checked by libpng itself:
// a picture in one stored block, and one that needs several.
TEST(ImageFile, StoredPngReadsBackThroughLibpng)
{
    TempDir dir;
    // The 1 by 1 picture fits one stored block. At 200 by 120 even plain RGB is 72000 bytes before
    // filter bytes, more than the 65535 bytes one stored deflate block holds, so the writer must
    // split it.
    for (const auto& [width, height, withAlpha] : {std::tuple{1, 1, false}, std::tuple{200, 120, true}}) {
        const TRgbImage image = Gradient(width, height, withAlpha);
        const std::vector<uint8_t> bytes = StoredPng(image);
        // Write returns the path of the file it made, which is what ReadImage needs.
        const std::string file = dir.Write("stored.png", bytes).string();
        const TRgbImage back = ReadImage(file);
        EXPECT_EQ(back.Width, width);
        EXPECT_EQ(back.Height, height);
        EXPECT_EQ(back.Pixels, image.Pixels) << width;
        EXPECT_EQ(back.Alpha, image.Alpha) << width;
    }
}

TEST(ImageFile, BitmapsAreWrittenAsRedGreenBlue)
{
    TempDir dir;
    // The bitmap's scan line holds each pixel as blue, green, red, and WriteImage must swap it:
    // {1, 2, 3} reads back as {3, 2, 1}.
    TBitmap bitmap(2, 1);
    uint8_t* row = bitmap.ScanLine(0);
    const uint8_t bgr[] = {1, 2, 3, 4, 5, 6};
    std::copy(std::begin(bgr), std::end(bgr), row);
    const std::string file = (dir.Path() / "bitmap.png").string();
    WriteImage(file, bitmap);
    EXPECT_EQ(ReadImage(file).Pixels, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
}

TEST(ImageFile, DamagedFilesAreRefusedNamingTheFile)
{
    TempDir dir;
    std::vector<uint8_t> png;
    {
        const std::string file = (dir.Path() / "good.png").string();
        WriteImage(file, Gradient(8, 8, false));
        const std::string bytes = ReadWholeFile(file);
        png.assign(bytes.begin(), bytes.end());
    }
    // The first half of a valid PNG: its signature is intact, so the refusal has to come from
    // reading the data, not from recognising the format.
    std::vector<uint8_t> cutPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Fault;
    };
    // Each Fault only has to occur somewhere in the message. Empty and plain text files match
    // neither format, P3 (text PPM) counts as a damaged header, maxval 65535 is refused naming
    // 255, short.ppm has a comment line and 3 of the 2 * 2 * 3 = 12 pixel bytes, and the huge and
    // zero sizes are refused on the header alone.
    const Case cases[] = {
        {"empty.ppm", "", "neither"},
        {"text.ppm", "hello", "neither"},
        {"p3.ppm", "P3\n1 1\n255\n0 0 0\n", "damaged PPM header"},
        {"maxval.ppm", "P6\n1 1\n65535\n\0\0\0\0\0\0", "255"},
        {"short.ppm", "P6\n# made by hand\n2 2\n255\n\1\2\3", "cut short"},
        {"huge.ppm", "P6\n999999999 999999999\n255\n", "size"},
        {"zero.ppm", "P6\n0 5\n255\n", "size"},
        {"cut.png", std::string(cutPng.begin(), cutPng.end()), "cannot be read"},
        {"sig.png", "\x89PNG\r\n\x1a\nrubbish", "cannot be read"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.Write(c.Name, c.Bytes).string();
        try {
            ReadImage(file);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const EImageFileError& error) {
            const std::string message = error.what();
            // rfind at position 0 only matches a prefix, so the message must begin with the full
            // file name and ": ".
            EXPECT_EQ(message.rfind(file + ": ", 0), 0U) << message;
            EXPECT_NE(message.find(c.Fault), std::string::npos) << message;
        }
    }
    // A file that does not exist raises the same error type as a damaged one.
    EXPECT_THROW(ReadImage((dir.Path() / "missing.png").string()), EImageFileError);
}

TEST(ImageFile, UnwritableFilesAreRefusedNamingTheFile)
{
    TempDir dir;
    const TRgbImage image = Gradient(4, 4, false);
    // Missing folders are tried for both writers, and .bmp is an extension neither writer takes.
    for (const char* name : {"no/such/folder/a.ppm", "no/such/folder/a.png", "a.bmp"}) {
        const std::string file = (dir.Path() / name).string();
        try {
            WriteImage(file, image);
            ADD_FAILURE() << name << ": written";
        } catch (const EImageFileError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(file + ": ", 0), 0U) << error.what();
        }
    }
    // One byte short of Width * Height * 3 pixel bytes, which the writer must refuse rather than
    // read past.
    TRgbImage wrong = image;
    wrong.Pixels.pop_back();
    EXPECT_THROW(WriteImage((dir.Path() / "wrong.png").string(), wrong), EImageFileError);
}

}  // namespace
}  // namespace ulvaren::test
