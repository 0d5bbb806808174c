// SPDX-License-Identifier: MIT
// Parsing text sprite sheets. Rows are taken exactly as written, so a stray
// space is a fault rather than a silent transparent pixel.
#include "SpriteSheet.h"

#include "SheetPixels.h"
#include "TextSource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace ulvaren::tools {

namespace {

constexpr std::size_t MaxSide = 65535;

bool IsFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

class SheetParser {
public:
    explicit SheetParser(std::string fileName) : FSource(std::move(fileName)) {}

    std::vector<NamedSprite> Parse(std::string_view text)
    {
        FSource.ReadLines(text, [this](std::string_view line) { Line(line); });
        if (FInBlock) {
            FSource.FailAt(FBlockLine, "sprite " + FSprites.back().Name + " has no \"end\"");
        }
        return std::move(FSprites);
    }

private:
    using Words = std::vector<std::string_view>;

    [[noreturn]] void Fail(const std::string& what) const { FSource.Fail(what); }

    void Line(std::string_view line)
    {
        if (FInBlock) {
            if (IsKeywordLine(line, "end")) {
                EndBlock();
            } else {
                Row(line);
            }
            return;
        }
        SplitWords(line, FWords);
        if (FWords.empty()) {
            return;
        }
        const std::string_view keyword = FWords[0];
        if (keyword == "palette") {
            Palette(FWords);
        } else if (keyword == "sprite") {
            BeginBlock(FWords);
        } else if (keyword == "mirror") {
            Mirror(FWords);
        } else if (keyword == "end") {
            Fail("\"end\" without a sprite");
        } else {
            Fail("unknown line " + Quoted(keyword) + " (expected palette, sprite or mirror)");
        }
    }

    void Palette(const Words& words)
    {
        if (words.size() != 3) {
            Fail("expected: palette CHARACTER INDEX");
        }
        if (words[1].size() != 1) {
            Fail("palette character must be one character, not " + Quoted(words[1]));
        }
        const auto c = static_cast<unsigned char>(words[1][0]);
        if (c <= 0x20 || c >= 0x7F) {
            Fail("palette character must be a printable ASCII character, not " + DescribeCharacter(words[1][0]));
        }
        int index = -1;
        const std::string_view number = words[2];
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        if (ec != std::errc() || ptr != number.data() + number.size() || index < 0 || index > 255) {
            Fail("palette index must be 0 to 255, not " + Quoted(number));
        }
        FPalette[c] = static_cast<uint16_t>(index);
    }

    void CheckNewName(std::string_view name) const
    {
        if (!IsFileName(name)) {
            Fail("sprite name " + Quoted(name) + " must be a file name without folders");
        }
        if (FIndex.contains(name)) {
            Fail("sprite " + std::string(name) + " is defined twice");
        }
    }

    void Add(std::string_view name, TSprite sprite)
    {
        FIndex.emplace(name, FSprites.size());
        FSprites.push_back(NamedSprite{std::string(name), std::move(sprite)});
    }

    void BeginBlock(const Words& words)
    {
        if (words.size() != 2) {
            Fail("expected: sprite NAME");
        }
        CheckNewName(words[1]);
        Add(words[1], TSprite{});
        FInBlock = true;
        FBlockLine = FSource.LineNumber();
        FWidth = 0;
        FHeight = 0;
        FPixels.clear();
    }

    void Row(std::string_view row)
    {
        // Notes between the rows of a sprite are welcome.
        if (IsCommentLine(row)) {
            return;
        }
        NamedSprite& named = FSprites.back();
        if (row.empty()) {
            Fail("empty row in sprite " + named.Name + " (a blank line inside a block)");
        }
        if (FHeight > 0 && row.size() != FWidth) {
            const std::string blanks = DescribeBlanks(row);
            Fail("row is " + std::to_string(row.size()) + " pixels wide, the first row of " + named.Name + " is " +
                 std::to_string(FWidth) + (blanks.empty() ? "" : " (" + blanks + ")"));
        }
        if (row.size() > MaxSide || FHeight >= MaxSide) {
            Fail("sprite " + named.Name + " is larger than 65535 pixels");
        }
        // Which character is not in the palette is looked for only once the
        // row is known to hold one; a fault ends the whole sheet, so the row
        // half added is never seen.
        if (!AppendRowPixels(row, FPalette, FPixels)) {
            const auto bad = std::find_if(row.begin(), row.end(), [this](char c) {
                return FPalette[static_cast<unsigned char>(c)] == NotInPalette;
            });
            const auto col = static_cast<std::size_t>(bad - row.begin());
            Fail("column " + std::to_string(col + 1) + ": " + DescribeCharacter(*bad) + " is not in the palette");
        }
        FWidth = row.size();
        ++FHeight;
    }

    void EndBlock()
    {
        NamedSprite& named = FSprites.back();
        if (FHeight == 0) {
            Fail("sprite " + named.Name + " has no rows");
        }
        named.Sprite.W = static_cast<uint16_t>(FWidth);
        named.Sprite.H = static_cast<uint16_t>(FHeight);
        named.Sprite.Pixels.assign(FPixels.begin(), FPixels.end());
        FInBlock = false;
    }

    void Mirror(const Words& words)
    {
        if (words.size() != 3) {
            Fail("expected: mirror NAME FROM");
        }
        CheckNewName(words[1]);
        const auto from = FIndex.find(words[2]);
        if (from == FIndex.end()) {
            Fail("mirror of " + std::string(words[2]) + ", which is not defined above");
        }
        Add(words[1], MirrorSprite(FSprites[from->second].Sprite));
    }

    SourceReader FSource;
    int FBlockLine = 0;
    bool FInBlock = false;
    std::size_t FWidth = 0;   // of the block's rows
    std::size_t FHeight = 0;  // rows of the block so far
    // The block's pixels so far, row after row: kept from block to block, so
    // that a sprite's pixels are allocated once, at its "end".
    std::vector<uint8_t> FPixels;
    PaletteMap FPalette = [] {
        PaletteMap palette{};
        palette.fill(NotInPalette);
        return palette;
    }();
    std::vector<NamedSprite> FSprites;
    // Where each name is in FSprites; the names are views into the text,
    // which outlives the parse.
    std::unordered_map<std::string_view, std::size_t> FIndex;
    Words FWords;  // of the line being read, kept to spare an allocation a line
};

}  // namespace

std::vector<NamedSprite> ParseSpriteSheet(std::string_view text, const std::string& fileName)
{
    return SheetParser(fileName).Parse(text);
}

}  // namespace ulvaren::tools
