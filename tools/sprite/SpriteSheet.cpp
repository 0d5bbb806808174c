// SPDX-License-Identifier: MIT
// Parsing text sprite sheets. Rows are taken exactly as written, so a stray
// space is a fault rather than a silent transparent pixel.
#include "SpriteSheet.h"

#include "TextSource.h"

#include <array>
#include <charconv>
#include <optional>

namespace ulvaren::tools {

namespace {

constexpr std::size_t MaxSide = 65535;

bool IsFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

class SheetParser {
public:
    explicit SheetParser(std::string fileName) : FSource(std::move(fileName)) {}

    std::vector<NamedSprite> Parse(const std::string& text)
    {
        FSource.ReadLines(text, [this](const std::string& line) { Line(line); });
        if (FInBlock) {
            FSource.FailAt(FBlockLine, "sprite " + FSprites.back().Name + " has no \"end\"");
        }
        return std::move(FSprites);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { FSource.Fail(what); }

    void Line(const std::string& line)
    {
        if (FInBlock) {
            const std::vector<std::string> words = SplitWords(line);
            if (words.size() == 1 && words[0] == "end") {
                EndBlock();
            } else {
                Row(line);
            }
            return;
        }
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty()) {
            return;
        }
        const std::string& keyword = words[0];
        if (keyword == "palette") {
            Palette(words);
        } else if (keyword == "sprite") {
            BeginBlock(words);
        } else if (keyword == "mirror") {
            Mirror(words);
        } else if (keyword == "end") {
            Fail("\"end\" without a sprite");
        } else {
            Fail("unknown line \"" + keyword + "\" (expected palette, sprite or mirror)");
        }
    }

    void Palette(const std::vector<std::string>& words)
    {
        if (words.size() != 3) {
            Fail("expected: palette CHARACTER INDEX");
        }
        if (words[1].size() != 1) {
            Fail("palette character must be one character, not \"" + words[1] + "\"");
        }
        const auto c = static_cast<unsigned char>(words[1][0]);
        if (c <= 0x20 || c >= 0x7F) {
            Fail("palette character must be a printable ASCII character, not " + DescribeCharacter(words[1][0]));
        }
        int index = -1;
        const std::string& number = words[2];
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        if (ec != std::errc() || ptr != number.data() + number.size() || index < 0 || index > 255) {
            Fail("palette index must be 0 to 255, not \"" + number + "\"");
        }
        FPalette[c] = static_cast<uint8_t>(index);
    }

    void CheckNewName(const std::string& name)
    {
        if (!IsFileName(name)) {
            Fail("sprite name \"" + name + "\" must be a file name without folders");
        }
        if (Find(name) != nullptr) {
            Fail("sprite " + name + " is defined twice");
        }
    }

    const NamedSprite* Find(const std::string& name) const
    {
        for (const NamedSprite& s : FSprites) {
            if (s.Name == name) {
                return &s;
            }
        }
        return nullptr;
    }

    void BeginBlock(const std::vector<std::string>& words)
    {
        if (words.size() != 2) {
            Fail("expected: sprite NAME");
        }
        CheckNewName(words[1]);
        FSprites.push_back(NamedSprite{words[1], TSprite{}});
        FInBlock = true;
        FBlockLine = FSource.LineNumber();
        FRows.clear();
    }

    void Row(const std::string& row)
    {
        // Notes between the rows of a sprite are welcome.
        if (IsCommentLine(row)) {
            return;
        }
        if (row.empty()) {
            Fail("empty row in sprite " + FSprites.back().Name + " (a blank line inside a block)");
        }
        if (!FRows.empty() && row.size() != FRows.front().size()) {
            const std::string blanks = DescribeBlanks(row);
            Fail("row is " + std::to_string(row.size()) + " pixels wide, the first row of " + FSprites.back().Name +
                 " is " + std::to_string(FRows.front().size()) + (blanks.empty() ? "" : " (" + blanks + ")"));
        }
        if (row.size() > MaxSide || FRows.size() >= MaxSide) {
            Fail("sprite " + FSprites.back().Name + " is larger than 65535 pixels");
        }
        std::vector<uint8_t> indices(row.size());
        for (std::size_t col = 0; col < row.size(); ++col) {
            const auto c = static_cast<unsigned char>(row[col]);
            if (!FPalette[c]) {
                Fail("column " + std::to_string(col + 1) + ": " + DescribeCharacter(row[col]) +
                     " is not in the palette");
            }
            indices[col] = *FPalette[c];
        }
        FRows.push_back(std::move(indices));
    }

    void EndBlock()
    {
        NamedSprite& named = FSprites.back();
        if (FRows.empty()) {
            Fail("sprite " + named.Name + " has no rows");
        }
        named.Sprite.W = static_cast<uint16_t>(FRows.front().size());
        named.Sprite.H = static_cast<uint16_t>(FRows.size());
        named.Sprite.Pixels.clear();
        for (const std::vector<uint8_t>& r : FRows) {
            named.Sprite.Pixels.insert(named.Sprite.Pixels.end(), r.begin(), r.end());
        }
        FRows.clear();
        FInBlock = false;
    }

    void Mirror(const std::vector<std::string>& words)
    {
        if (words.size() != 3) {
            Fail("expected: mirror NAME FROM");
        }
        CheckNewName(words[1]);
        const NamedSprite* from = Find(words[2]);
        if (from == nullptr) {
            Fail("mirror of " + words[2] + ", which is not defined above");
        }
        TSprite mirrored = MirrorSprite(from->Sprite);
        FSprites.push_back(NamedSprite{words[1], std::move(mirrored)});
    }

    SourceReader FSource;
    int FBlockLine = 0;
    bool FInBlock = false;
    std::array<std::optional<uint8_t>, 256> FPalette{};
    std::vector<std::vector<uint8_t>> FRows;
    std::vector<NamedSprite> FSprites;
};

}  // namespace

TSprite MirrorSprite(const TSprite& S)
{
    TSprite result = S;
    for (std::size_t row = 0; row < S.H; ++row) {
        for (std::size_t col = 0; col < S.W; ++col) {
            result.Pixels[row * S.W + col] = S.Pixels[row * S.W + (S.W - 1 - col)];
        }
    }
    return result;
}

std::vector<NamedSprite> ParseSpriteSheet(const std::string& text, const std::string& fileName)
{
    return SheetParser(fileName).Parse(text);
}

}  // namespace ulvaren::tools
