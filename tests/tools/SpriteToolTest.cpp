// SPDX-License-Identifier: MIT
// ulvaren-sprite: sprite files to PNG and back, and what it says about bad input.
#include "GameHarness.h"
#include "ImageFile.h"
#include "PngRead.h"
#include "ToolRun.h"
#include "graphics/SpriteFile.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

// A picture of width by height with every pixel opaque (r, g, b), one pixel
// (x, y) given its own colour and alpha.
TRgbImage Picture(int width, int height, std::array<uint8_t, 3> fill, int x, int y, std::array<uint8_t, 4> odd)
{
    TRgbImage image;
    image.Width = width;
    image.Height = height;
    for (int i = 0; i < width * height; ++i) {
        const bool isOdd = i == y * width + x;
        image.Pixels.insert(image.Pixels.end(), {isOdd ? odd[0] : fill[0], isOdd ? odd[1] : fill[1], isOdd ? odd[2] : fill[2]});
        image.Alpha.push_back(isOdd ? odd[3] : 255);
    }
    return image;
}

TEST(SpriteTool, EveryPaletteColourSurvivesTheRoundTripThroughPng)
{
    // Every index once, in order.
    std::vector<uint8_t> pixels(256);
    for (int i = 0; i < 256; ++i) {
        pixels[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    }
    TempDir dir;
    const fs::path sprite = dir.Write("a.IMG", SpriteFile(16, 16, pixels));
    const fs::path png = dir.Path() / "a.png";
    const fs::path back = dir.Path() / "b.IMG";

    ASSERT_EQ(RunSprite({"to-png", sprite.string(), png.string()}).Status, 0);
    const ToolRun r = RunSprite({"from-png", png.string(), back.string()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Indices that share a colour with a lower one come back as the lowest
    // of them other than 0: 21 is grey 55 like 8, 26 is grey AA like 7, 31
    // white like 15, and the eight blacks from 248 on are black like 16.
    std::vector<uint8_t> expected = pixels;
    expected[21] = 8;
    expected[26] = 7;
    expected[31] = 15;
    for (std::size_t i = 248; i < 256; ++i) {
        expected[i] = 16;
    }
    TSprite S;
    ASSERT_TRUE(LoadSpriteFile(back.string(), S));
    EXPECT_EQ(S.W, 16);
    EXPECT_EQ(S.H, 16);
    EXPECT_EQ(S.Pixels, expected);

    const tools::RgbaImage image = tools::ReadPng(png.string());
    EXPECT_EQ(image.At(0, 0)[3], 0) << "index 0 is transparent";
    const uint8_t* second = image.At(1, 0);  // index 1: (00, 00, AA)
    EXPECT_EQ((std::array<uint8_t, 4>{second[0], second[1], second[2], second[3]}),
              (std::array<uint8_t, 4>{0x00, 0x00, 0xAA, 0xFF}));
}

TEST(SpriteTool, FromPngMapsColoursAndAlpha)
{
    struct Case {
        const char* Name;
        std::array<uint8_t, 4> Odd;  // the colour and alpha of pixel (2, 1)
        bool Nearest;
        int Status;
        int Index;                   // what pixel (2, 1) becomes
        const char* Message;         // part of the error text
    };
    const Case cases[] = {
        {"exact colour", {0xAA, 0x00, 0x00, 255}, false, 0, 4, ""},
        {"black is 16, not the transparent 0", {0, 0, 0, 255}, false, 0, 16, ""},
        {"alpha below half is transparent", {0xAA, 0x00, 0x00, 127}, false, 0, 0, ""},
        {"alpha of half is opaque", {0xAA, 0x00, 0x00, 128}, false, 0, 4, ""},
        {"colour outside the palette", {0xAB, 0x01, 0x00, 255}, false, 1, -1, "1 colour outside the game's palette, in 1 pixel: #AB0100 at pixel (2, 1); use --nearest"},
        {"nearest colour on request", {0xAB, 0x01, 0x00, 255}, true, 0, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const std::string png = (dir.Path() / "in.png").string();
        const std::string out = (dir.Path() / "out.IMG").string();
        WriteImage(png, Picture(4, 3, {0x55, 0xFF, 0x55}, 2, 1, c.Odd));
        std::vector<std::string> args{"from-png", png, out};
        if (c.Nearest) {
            args.push_back("--nearest");
        }
        const ToolRun r = RunSprite(args);
        ASSERT_EQ(r.Status, c.Status) << r.Err;
        if (c.Status != 0) {
            EXPECT_NE(r.Err.find(png), std::string::npos) << r.Err;
            EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        TSprite S;
        ASSERT_TRUE(LoadSpriteFile(out, S));
        ASSERT_EQ(S.W, 4);
        ASSERT_EQ(S.H, 3);
        EXPECT_EQ(S.Pixels[1 * 4 + 2], c.Index);
        EXPECT_EQ(S.Pixels[0], 10) << "light green (55, FF, 55) is index 10";
    }
}

TEST(SpriteTool, InfoGivesSizeAndColourCounts)
{
    TempDir dir;
    const fs::path sprite = dir.Write("s.IMG", SpriteFile(3, 2, {0, 16, 16, 4, 16, 16}));
    const ToolRun r = RunSprite({"info", sprite.string()});
    ASSERT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("3 x 2 pixels"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("index 0: 1 pixel (transparent)"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("index 4: 1 pixel (#AA0000)"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("index 16: 4 pixels (#000000)"), std::string::npos) << r.Out;
}

// A PNG chunk: length, type, data and the CRC of type and data.
std::string PngChunk(const std::string& type, const std::string& data)
{
    const auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : type + data) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(~crc);
}

// The header of a w by h RGBA picture, a few bytes of picture data, the end.
// A PNG whose header promises w by h pixels of 8-bit RGBA over one tiny
// data chunk, padded to about padding bytes with a comment.
std::string PngPromising(uint32_t w, uint32_t h, std::size_t padding = 0)
{
    const auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5)) +
           (padding > 0 ? PngChunk("tEXt", std::string("Comment\0", 8) + std::string(padding, 'x')) : "") +
           PngChunk("IDAT", std::string("\x78\x9c\x63\0\0\0\x01\0\x01", 9)) + PngChunk("IEND", "");
}

std::string Be32(uint32_t v)
{
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

// raw as a zlib stream of stored blocks: a picture needs no compressor.
std::string Stored(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        out += static_cast<char>(at + n == raw.size() ? 1 : 0);
        out += {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
                static_cast<char>((~n >> 8) & 0xFF)};
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1;
    uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return out + Be32(b << 16 | a);
}

// A w by h 8-bit RGB picture whose pixel (x, y) is (20x, 30y, 7), its rows
// in order or in the seven passes of Adam7 interlacing.
std::string RgbPng(int w, int h, bool interlaced)
{
    const auto pixel = [](int x, int y) {
        return std::string{static_cast<char>(x * 20), static_cast<char>(y * 30), 7};
    };
    std::string raw;
    const int x0[] = {0, 4, 0, 2, 0, 1, 0};
    const int dx[] = {8, 8, 4, 4, 2, 2, 1};
    const int y0[] = {0, 0, 4, 0, 2, 0, 1};
    const int dy[] = {8, 8, 8, 4, 4, 2, 2};
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const int firstX = interlaced ? x0[pass] : 0;
        const int stepX = interlaced ? dx[pass] : 1;
        for (int y = interlaced ? y0[pass] : 0; y < h && firstX < w; y += interlaced ? dy[pass] : 1) {
            raw += '\0';  // no filter
            for (int x = firstX; x < w; x += stepX) {
                raw += pixel(x, y);
            }
        }
    }
    const std::string header = Be32(static_cast<uint32_t>(w)) + Be32(static_cast<uint32_t>(h)) +
                               std::string{8, 2, 0, 0, static_cast<char>(interlaced ? 1 : 0)};
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", Stored(raw)) +
           PngChunk("IEND", "");
}

// The reader hands out an interlaced picture's passes as they come: each
// pixel must still land where it belongs.
TEST(SpriteTool, InterlacedPicturesReadAsPlainOnes)
{
    for (const bool interlaced : {false, true}) {
        const std::string png = RgbPng(9, 7, interlaced);
        const tools::RgbaImage image =
            tools::ReadPngBytes({reinterpret_cast<const uint8_t*>(png.data()), png.size()}, "t.png");
        ASSERT_EQ(image.Width, 9);
        ASSERT_EQ(image.Height, 7);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                const uint8_t* p = image.At(x, y);
                EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{x * 20, y * 30, 7, 255}))
                    << "interlaced " << interlaced << " at " << x << "," << y;
            }
        }
    }
}

TEST(SpriteTool, BadInputIsReportedWithTheFileNeverCrashing)
{
    const std::vector<uint8_t> good = SpriteFile(4, 4, std::vector<uint8_t>(16, 7));
    TempDir dir;
    // Every cut of a sprite file short of its end is damaged, for each command that reads one.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const fs::path cut = dir.Write("cut.IMG", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
        for (const char* command : {"info", "to-png"}) {
            std::vector<std::string> args{command, cut.string()};
            if (std::string(command) == "to-png") {
                args.push_back((dir.Path() / "cut.png").string());
            }
            const ToolRun r = RunSprite(args);
            EXPECT_EQ(r.Status, 1) << command << " at length " << length;
            EXPECT_NE(r.Err.find(cut.string() + ": damaged sprite file"), std::string::npos) << r.Err;
        }
    }
    // A header that promises two gigapixels is caught before anything is allocated.
    const fs::path huge = dir.Write("huge.IMG", std::string("\xFE\xFF\xFE\x7F\x01\x02", 6));
    const ToolRun big = RunSprite({"info", huge.string()});
    EXPECT_EQ(big.Status, 1);
    EXPECT_NE(big.Err.find(huge.string() + ": damaged sprite file: 2 of 2147385345 pixel bytes"), std::string::npos)
        << big.Err;
    const fs::path notPng = dir.Write("fake.png", std::string("\x89PNG\r\n\x1a\n then nothing"));
    const ToolRun r = RunSprite({"from-png", notPng.string(), (dir.Path() / "x.IMG").string()});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(notPng.string() + ": "), std::string::npos) << r.Err;
    EXPECT_EQ(RunSprite({"info", (dir.Path() / "none.IMG").string()}).Status, 1);
    // A PNG header promising 14 GB of pixels is caught before they are allocated.
    const fs::path vast = dir.Write("vast.png", PngPromising(60000, 60000));
    const ToolRun v = RunSprite({"from-png", vast.string(), (dir.Path() / "x.IMG").string()});
    EXPECT_EQ(v.Status, 1);
    EXPECT_NE(v.Err.find(vast.string() + ": picture size 60000x60000 is more than its"), std::string::npos) << v.Err;
    // 50 KB cannot hold 20000x20000 pixels of four bytes, however well packed.
    const fs::path padded = dir.Write("padded.png", PngPromising(20000, 20000, 50'000));
    for (const char* command : {"from-png", "to-sheet"}) {
        std::vector<std::string> args{command, padded.string()};
        if (std::string(command) == "from-png") {
            args.push_back((dir.Path() / "x.IMG").string());
        }
        const ToolRun p = RunSprite(args);
        EXPECT_EQ(p.Status, 1) << command;
        EXPECT_NE(p.Err.find(padded.string() + ": picture size 20000x20000 is more than its"), std::string::npos)
            << p.Err;
    }
}

TEST(SpriteTool, CommandLineFaultsExitWithTwo)
{
    const std::vector<std::vector<std::string>> lines = {
        {}, {"paint"}, {"to-png", "only-one"}, {"info", "a", "b"}, {"from-png", "a", "b", "--closest"},
        {"to-png", "a", "b", "--scale", "0"}, {"to-png", "a", "b", "--scale", "17"}, {"to-png", "a", "b", "--scale"},
        {"palette"}, {"palette", "colours.txt"}, {"to-sheet"}, {"to-sheet", "a.png", "--palette"},
        {"to-sheet", "one/a.png", "two/a.png"}};
    for (const auto& args : lines) {
        const ToolRun r = RunSprite(args);
        EXPECT_EQ(r.Status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.Err.find("usage: ulvaren-sprite"), std::string::npos);
    }
    EXPECT_EQ(RunSprite({"sheet", "--help"}).Status, 0);
}

}  // namespace
}  // namespace ulvaren::test
