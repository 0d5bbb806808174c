// SPDX-License-Identifier: MIT
// Text sprite sheets: what they define, and faults named by file and line.
#include "GameHarness.h"
#include "SpriteSheet.h"
#include "ToolMain.h"
#include "ToolRun.h"
#include "graphics/SpriteFile.h"

#include <gtest/gtest.h>

namespace ulvaren::test {
namespace {

using tools::ParseSpriteSheet;

// One sheet covering comments, blank lines, CRLF line ends, a palette character redefined between
// sprites, and a mirror, checked pixel by pixel.
TEST(SpriteSheet, DefinesSpritesMirrorsAndLaterPaletteLines)
{
    const std::string text =
        "; two frames\r\n"
        "palette . 0\n"
        "palette k 16   ; black\n"
        "\n"
        "sprite a.IMG\n"
        "..k\r\n"
        "; a note between the rows\n"
        ".kk\n"
        "end\n"
        "palette k 4\n"
        "sprite b.IMG\n"
        "k.\n"
        "end\n"
        "mirror aM.IMG a.IMG\n";
    const std::vector<tools::NamedSprite> sprites = ParseSpriteSheet(text, "t.sheet");
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].Name, "a.IMG");
    EXPECT_EQ(sprites[0].Sprite.W, 3);
    EXPECT_EQ(sprites[0].Sprite.H, 2);
    // Pixels run row by row, with '.' as 0 and k as 16: "..k" then ".kk" gives {0, 0, 16, 0, 16,
    // 16}. W is the row length and H the number of rows.
    EXPECT_EQ(sprites[0].Sprite.Pixels, (std::vector<uint8_t>{0, 0, 16, 0, 16, 16}));
    // A palette line applies only to rows after it, so b's "k." reads k as 4 while a keeps 16.
    EXPECT_EQ(sprites[1].Sprite.Pixels, (std::vector<uint8_t>{4, 0})) << "k was redefined before b";
    EXPECT_EQ(sprites[2].Name, "aM.IMG");
    // The mirror flips each row of a left to right, "..k" to "k.." and ".kk" to "kk.", and keeps
    // a's 16 even though k is 4 by then.
    EXPECT_EQ(sprites[2].Sprite.Pixels, (std::vector<uint8_t>{16, 0, 0, 16, 16, 0}));
}

TEST(SpriteSheet, FaultsNameTheFileAndLine)
{
    struct Case {
        const char* Text;
        const char* Message;  // "s.sheet:LINE: ..." must contain this
    };
    const std::string head = "palette . 0\npalette k 16\n";  // lines 1 and 2
    const Case cases[] = {
        {"sprite a.IMG\n.k\nkx\nend\n", "s.sheet:5: column 2: 'x' is not in the palette"},
        {"sprite a.IMG\n.k\n.k \nend\n", "s.sheet:5: row is 3 pixels wide, the first row of a.IMG is 2 (it ends in a space)"},
        {"sprite a.IMG\n.k\n. \nend\n", "s.sheet:5: column 2: a space is not in the palette"},
        {"sprite a.IMG\n.k\n\n.k\nend\n", "s.sheet:5: empty row"},
        {"sprite a.IMG\n.k\n", "s.sheet:3: sprite a.IMG has no \"end\""},
        {"sprite a.IMG\nend\n", "s.sheet:4: sprite a.IMG has no rows"},
        {"end\n", "s.sheet:3: \"end\" without a sprite"},
        {"mirror b.IMG a.IMG\n", "s.sheet:3: mirror of a.IMG, which is not defined above"},
        {"sprite a.IMG\nk\nend\nsprite a.IMG\nk\nend\n", "s.sheet:6: sprite a.IMG is defined twice"},
        {"sprite sub/a.IMG\n", "s.sheet:3: sprite name \"sub/a.IMG\""},
        {"palette q 256\n", "s.sheet:3: palette index must be 0 to 255, not \"256\""},
        {"palette qq 1\n", "s.sheet:3: palette character must be one character"},
        {"draw a.IMG\n", "s.sheet:3: unknown line \"draw\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseSpriteSheet(head + c.Text, "s.sheet");
            // Reached only when the sheet parsed, which every case here should prevent.
            ADD_FAILURE() << "no error";
        } catch (const tools::ToolError& e) {
            // The message only has to contain the expected text, so any wording after it is free.
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
}

TEST(SpriteSheet, OnlyALoneEndEndsABlock)
{
    struct Case {
        const char* Line;     // after the one row of a.IMG
        const char* Message;  // empty: the line ends the block
    };
    const Case cases[] = {
        {"end", ""},
        {" \tend\v ; done", ""},
        {"end;", "s.sheet:4: row is 4 pixels wide"},
        {"endk", "s.sheet:4: row is 4 pixels wide"},
        {"end end", "s.sheet:4: row is 7 pixels wide"},
        {"; end", "s.sheet:2: sprite a.IMG has no \"end\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const std::string text = std::string("palette k 1\nsprite a.IMG\nk\n") + c.Line + "\n";
        try {
            const std::vector<tools::NamedSprite> sprites = ParseSpriteSheet(text, "s.sheet");
            // Reaching here with a message expected means the error never came.
            EXPECT_EQ(std::string(c.Message), "");
            ASSERT_EQ(sprites.size(), 1u);
            EXPECT_EQ(sprites[0].Sprite.H, 1);
        } catch (const tools::ToolError& e) {
            EXPECT_NE(std::string(c.Message), "");
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
}

TEST(SpriteSheet, EveryCutOfASheetParsesOrFailsCleanly)
{
    const std::string text = "palette . 0\npalette k 16\nsprite a.IMG\n.k.\nkkk\nend\nmirror b.IMG a.IMG\n";
    // Lengths run from 0 up to and including the full size, so both the empty sheet and the whole
    // sheet are tried. A cut that ends mid-row or mid-word must still either parse or throw
    // ToolError.
    for (std::size_t length = 0; length <= text.size(); ++length) {
        try {
            ParseSpriteSheet(text.substr(0, length), "cut.sheet");
        } catch (const tools::ToolError& e) {
            // rfind from position 0 checks that the message starts with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("cut.sheet:", 0), 0u) << e.what();
        }
    }
}

TEST(SpriteSheet, SheetCommandWritesSpriteFilesTheGameLoads)
{
    TempDir dir;
    const fs::path sheet = dir.Write("hero.sheet", std::string("palette . 0\npalette r 4\nsprite h.IMG\nr.\nrr\nend\n"
                                                               "mirror hM.IMG h.IMG\n"));
    const fs::path out = dir.Path() / "sprites";
    const ToolRun r = RunSprite({"sheet", sheet.string(), out.string()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    TSprite S;
    ASSERT_TRUE(LoadSpriteFile((out / "hM.IMG").string(), S));
    // h is "r." over "rr", so its mirror is ".r" over "rr", which gives {0, 4, 4, 4} with r as 4.
    EXPECT_EQ(S.Pixels, (std::vector<uint8_t>{0, 4, 4, 4}));

    const fs::path bad = dir.Write("bad.sheet", std::string("palette . 0\nsprite x.IMG\n.?\nend\n"));
    const ToolRun failed = RunSprite({"sheet", bad.string(), out.string()});
    EXPECT_EQ(failed.Status, 1);
    EXPECT_NE(failed.Err.find(bad.string() + ":3: column 2: '?' is not in the palette"), std::string::npos)
        << failed.Err;
}

}  // namespace
}  // namespace ulvaren::test
