// SPDX-License-Identifier: MIT
// ulvaren-sprite's way to a paint program and back: the palette as a GIMP
// palette and a swatch, enlarged PNGs, and PNG pictures back to sheet text.
#include "GameHarness.h"
#include "ImageFile.h"
#include "PaletteExport.h"
#include "PaletteMatch.h"
#include "PngRead.h"
#include "SpriteSheet.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace ulvaren::test {
namespace {

std::array<uint8_t, 4> Rgba(const tools::RgbaImage& image, int x, int y)
{
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

using PaletteColourRgb = std::array<uint8_t, 3>;
PaletteColourRgb Rgb(uint8_t index)
{
    const tools::PaletteColour c = tools::PaletteColourOf(index);
    return {c.R, c.G, c.B};
}

std::array<uint8_t, 4> Opaque(uint8_t index)
{
    const tools::PaletteColour c = tools::PaletteColourOf(index);
    return {c.R, c.G, c.B, 255};
}

TEST(SpritePalette, GimpPaletteListsEveryIndexInOrder)
{
    TempDir dir;
    const fs::path gpl = dir.Path() / "ulvaren.gpl";
    const ToolRun r = RunSprite({"palette", gpl.string()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::istringstream in(ReadWholeFile(gpl.string()));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "GIMP Palette");
    int index = 0;
    while (std::getline(in, line)) {
        unsigned red = 0;
        unsigned green = 0;
        unsigned blue = 0;
        char name[32] = {};
        if (std::sscanf(line.c_str(), "%u %u %u\tIndex %31[^\n]", &red, &green, &blue, name) != 4) {
            continue;  // the header's name, columns and comment
        }
        EXPECT_EQ(std::atoi(name), index) << line;
        const tools::PaletteColour c = tools::PaletteColourOf(static_cast<uint8_t>(index));
        EXPECT_EQ((std::array<unsigned, 3>{red, green, blue}), (std::array<unsigned, 3>{c.R, c.G, c.B})) << line;
        ++index;
    }
    EXPECT_EQ(index, 256);
}

TEST(SpritePalette, SwatchShowsEachColourWithItsIndexAndReadsBack)
{
    TempDir dir;
    const fs::path png = dir.Path() / "swatch.png";
    ASSERT_EQ(RunSprite({"palette", png.string()}).Status, 0);
    const tools::RgbaImage swatch = tools::ReadPng(png.string());
    ASSERT_EQ(swatch.Width, 16 * tools::SwatchCellWidth);
    ASSERT_EQ(swatch.Height, 16 * tools::SwatchCellHeight);
    for (const int index : {0, 1, 15, 16, 40, 111, 255}) {
        const int left = index % 16 * tools::SwatchCellWidth;
        const int top = index / 16 * tools::SwatchCellHeight;
        // The corner of a cell is its colour; digits stand in its middle in
        // another colour.
        if (index == 0) {
            EXPECT_EQ(Rgba(swatch, left, top)[3], 0) << "index 0 is transparent";
        } else {
            EXPECT_EQ(Rgba(swatch, left, top), Opaque(static_cast<uint8_t>(index))) << index;
        }
        std::set<std::array<uint8_t, 4>> colours;
        for (int y = top; y < top + tools::SwatchCellHeight; ++y) {
            for (int x = left; x < left + tools::SwatchCellWidth; ++x) {
                colours.insert(Rgba(swatch, x, y));
            }
        }
        EXPECT_EQ(colours.size(), 2U) << "index " << index << ": its colour and its digits";
    }
    // The swatch is itself a picture in the game's palette, so an artist may
    // pick colours straight from it.
    const fs::path sprite = dir.Path() / "swatch.IMG";
    const ToolRun back = RunSprite({"from-png", png.string(), sprite.string()});
    EXPECT_EQ(back.Status, 0) << back.Err;
}

TEST(SpritePalette, ToPngEnlargesByWholeMultiples)
{
    TempDir dir;
    const fs::path sprite = dir.Write("a.IMG", SpriteFile(2, 1, {0, 40}));
    const fs::path png = dir.Path() / "a.png";
    ASSERT_EQ(RunSprite({"to-png", sprite.string(), png.string(), "--scale", "3"}).Status, 0);
    const tools::RgbaImage image = tools::ReadPng(png.string());
    ASSERT_EQ(image.Width, 6);
    ASSERT_EQ(image.Height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(Rgba(image, x, y)[3], x < 3 ? 0 : 255) << x << "," << y;
        }
    }
    EXPECT_EQ(Rgba(image, 5, 2), Opaque(40));
}

// Sheet text, drawn, written as PNG and turned back into sheet text, gives
// the very same sprites.
TEST(SpriteToSheet, PicturesComeBackAsTheSameSprites)
{
    TempDir dir;
    const std::string sheet =
        "palette . 0\npalette k 16\npalette r 40\npalette y 44\n"
        "sprite hero.IMG\n.kk.\nkrrk\n.yy.\nend\n"
        "sprite tile.IMG\nrrr\nkyk\nend\n";
    std::vector<std::string> args{"to-sheet"};
    for (const tools::NamedSprite& named : tools::ParseSpriteSheet(sheet, "art.sheet")) {
        const fs::path sprite = dir.Write(named.Name, SpriteFile(named.Sprite.W, named.Sprite.H, named.Sprite.Pixels));
        const fs::path png = dir.Path() / (sprite.stem().string() + ".png");
        ASSERT_EQ(RunSprite({"to-png", sprite.string(), png.string()}).Status, 0);
        args.push_back(png.string());
    }
    const std::vector<tools::NamedSprite> original = tools::ParseSpriteSheet(sheet, "art.sheet");
    const ToolRun r = RunSprite(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<tools::NamedSprite> back = tools::ParseSpriteSheet(r.Out, "back.sheet");
    ASSERT_EQ(back.size(), original.size()) << r.Out;
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].Name, original[i].Name);
        EXPECT_EQ(back[i].Sprite.W, original[i].Sprite.W);
        EXPECT_EQ(back[i].Sprite.Pixels, original[i].Sprite.Pixels) << r.Out;
    }
}

// With --palette the text goes back into that sheet: each pixel keeps the
// sheet's character where it still means the pixel's colour, which brings
// back the very index where two share a colour; only what the sheet lacks
// gets palette lines, and the text builds appended to the sheet.
TEST(SpriteToSheet, PicturesGoBackIntoTheirSheet)
{
    const std::string legend = "palette . 0\npalette k 16\npalette o 255\npalette h 114\npalette B 114\n"
                               "palette r 40\n";
    const std::string art = legend + "sprite a.IMG\nhB.\nkor\nend\nmirror m.IMG a.IMG\n";
    struct Case {
        const char* Name;
        const char* Picture;  // the picture's file name
        int W;
        std::vector<uint8_t> Pixels;
        std::string Out;
    };
    const Case cases[] = {
        {"unchanged: every character as the sheet has it, 255 and 16 too", "a.png", 3,
         {114, 114, 0, 16, 255, 40}, "sprite a.IMG\nhB.\nkor\nend\n"},
        {"a mirror: its source's characters, flipped", "m.png", 3, {0, 114, 114, 40, 255, 16},
         "sprite m.IMG\n.Bh\nrok\nend\n"},
        {"painted pixels take the first character for their colour", "a.png", 3, {40, 114, 114, 114, 16, 16},
         "sprite a.IMG\nrBh\nhok\nend\n"},
        {"a colour the sheet lacks: a line of its own, and no other", "a.png", 3, {114, 114, 0, 16, 255, 44},
         "palette # 44\n\nsprite a.IMG\nhB.\nko#\nend\n"},
        {"another size: written afresh", "a.png", 2, {114, 114, 255, 0}, "sprite a.IMG\nhh\nk.\nend\n"},
        {"a new sprite: the sheet's first characters", "new.png", 3, {114, 114, 0, 16, 255, 40},
         "sprite new.IMG\nhh.\nkkr\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const fs::path sheet = dir.Write("art.sheet", art);
        const auto h = static_cast<uint16_t>(c.Pixels.size() / static_cast<std::size_t>(c.W));
        const fs::path sprite = dir.Write("picture.IMG", SpriteFile(static_cast<uint16_t>(c.W), h, c.Pixels));
        const fs::path png = dir.Path() / c.Picture;
        ASSERT_EQ(RunSprite({"to-png", sprite.string(), png.string()}).Status, 0);
        const ToolRun r = RunSprite({"to-sheet", png.string(), "--palette", sheet.string()});
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, c.Out);
        // Appended to the sheet's legend it builds, into the very pixels
        // wherever the sheet had a character for them.
        const std::vector<tools::NamedSprite> built = tools::ParseSpriteSheet(legend + r.Out, "back.sheet");
        ASSERT_EQ(built.size(), 1U);
        std::vector<PaletteColourRgb> want;
        std::vector<PaletteColourRgb> got;
        for (std::size_t i = 0; i < c.Pixels.size(); ++i) {
            want.push_back(Rgb(c.Pixels[i]));
            got.push_back(Rgb(built[0].Sprite.Pixels[i]));
        }
        EXPECT_EQ(got, want);
    }
}

TEST(SpriteToSheet, ManyColoursGetAPaletteASprite)
{
    TempDir dir;
    // Two pictures of 60 colours each: 120 together are more characters than
    // a sheet has, so each sprite brings its own palette lines.
    std::vector<std::string> args{"to-sheet"};
    for (int part = 0; part < 2; ++part) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 60; ++i) {
            pixels.push_back(static_cast<uint8_t>(100 + part * 60 + i));
        }
        const std::string stem = std::string("p").append(std::to_string(part));
        const fs::path sprite = dir.Write(stem + ".IMG", SpriteFile(60, 1, pixels));
        const fs::path png = dir.Path() / (stem + ".png");
        ASSERT_EQ(RunSprite({"to-png", sprite.string(), png.string()}).Status, 0);
        args.push_back(png.string());
    }
    const ToolRun r = RunSprite(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<tools::NamedSprite> back = tools::ParseSpriteSheet(r.Out, "back.sheet");
    ASSERT_EQ(back.size(), 2U);
    for (int part = 0; part < 2; ++part) {
        for (int i = 0; i < 60; ++i) {
            // No colour of indices 100 to 219 is held by a lower index, so
            // each comes back as itself.
            EXPECT_EQ(back[static_cast<std::size_t>(part)].Sprite.Pixels[static_cast<std::size_t>(i)],
                      100 + part * 60 + i);
        }
    }
}

TEST(SpriteToSheet, ColoursOutsideThePaletteAreNamed)
{
    TempDir dir;
    TRgbImage image;
    image.Width = 2;
    image.Height = 1;
    image.Pixels = {1, 2, 3, 0, 0, 0xAA};
    image.Alpha = {255, 255};
    // Of many, the first few are named and the rest counted.
    TRgbImage smooth;
    smooth.Width = 6;
    smooth.Height = 1;
    for (uint8_t shade = 1; shade <= 6; ++shade) {
        smooth.Pixels.insert(smooth.Pixels.end(), {shade, shade, shade});
        smooth.Alpha.push_back(255);
    }
    WriteImage((dir.Path() / "smooth.png").string(), smooth);
    const ToolRun many = RunSprite({"to-sheet", (dir.Path() / "smooth.png").string()});
    EXPECT_EQ(many.Status, 1);
    EXPECT_NE(many.Err.find("6 colours outside the game's palette, in 6 pixels: #010101 at pixel (0, 0), #020202 at "
                            "pixel (1, 0), #030303 at pixel (2, 0) and 3 more; use --nearest to map each to the "
                            "nearest palette colour, and draw without antialiasing"),
              std::string::npos)
        << many.Err;
    const fs::path png = dir.Path() / "odd.png";
    WriteImage(png.string(), image);
    const ToolRun strict = RunSprite({"to-sheet", png.string()});
    EXPECT_EQ(strict.Status, 1);
    EXPECT_NE(strict.Err.find(png.string() +
                              ": 1 colour outside the game's palette, in 1 pixel: #010203 at pixel (0, 0); "
                              "use --nearest"),
              std::string::npos)
        << strict.Err;
    const ToolRun nearest = RunSprite({"to-sheet", png.string(), "--nearest"});
    EXPECT_EQ(nearest.Status, 0) << nearest.Err;
    EXPECT_NE(nearest.Out.find("sprite odd.IMG"), std::string::npos);
}

}  // namespace
}  // namespace ulvaren::test
