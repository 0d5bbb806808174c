// SPDX-License-Identifier: MIT
// Writing sheet text: characters for the palette indices in use, then the
// rows of every sprite.
#include "SheetWrite.h"

#include "PaletteMatch.h"
#include "TextSource.h"
#include "ToolMain.h"

#include <algorithm>
#include <set>

namespace ulvaren::tools {

namespace {

// Characters a sheet may use, in order of preference: '.' is kept for index 0.
std::string SheetAlphabet()
{
    std::string alphabet = "#ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (char c = '!'; c <= '~'; ++c) {
        if (c != '.' && c != ';' && alphabet.find(c) == std::string::npos) {
            alphabet.push_back(c);
        }
    }
    return alphabet;
}

// Two indices look alike in a picture when they have one colour; index 0
// is transparent and looks like no other.
bool LookAlike(uint8_t a, uint8_t b)
{
    if (a == b) {
        return true;
    }
    if (a == 0 || b == 0) {
        return false;
    }
    const PaletteColour ca = PaletteColourOf(a);
    const PaletteColour cb = PaletteColourOf(b);
    return ca.R == cb.R && ca.G == cb.G && ca.B == cb.B;
}

// The sprite's pixels, each with the character the given sheet has at that
// place when it stands for the pixel's colour; the others are left to the
// legend.
struct SpriteText {
    const NamedSprite* Named;
    std::vector<std::optional<char>> Own;
    std::set<uint8_t> Rest;  // indices of the pixels without their own character
};

SpriteText TextOf(const NamedSprite& named, const GivenSheet& given)
{
    SpriteText text{&named, std::vector<std::optional<char>>(named.Sprite.Pixels.size()), {}};
    const auto rows = given.Rows.find(named.Name);
    const bool sameSize = rows != given.Rows.end() && rows->second.size() == named.Sprite.H &&
                          rows->second.front().size() == named.Sprite.W;
    for (std::size_t y = 0; y < named.Sprite.H; ++y) {
        for (std::size_t x = 0; x < named.Sprite.W; ++x) {
            const std::size_t at = y * named.Sprite.W + x;
            const uint8_t index = named.Sprite.Pixels[at];
            if (sameSize) {
                const char c = rows->second[y][x];
                const std::optional<uint8_t> was = given.IndexOf[static_cast<unsigned char>(c)];
                if (was && LookAlike(*was, index)) {
                    text.Own[at] = c;
                    continue;
                }
            }
            text.Rest.insert(index);
        }
    }
    return text;
}

// given's characters for the indices in use, and free characters for the
// rest; nullopt when the characters run out.
std::optional<SheetPalette> Assign(const std::set<uint8_t>& used, const SheetPalette& given)
{
    SheetPalette palette{};
    // A character the given sheet has for any index is not handed out anew:
    // the text may go back into that sheet.
    std::set<char> taken;
    for (const std::optional<char>& c : given) {
        if (c) {
            taken.insert(*c);
        }
    }
    for (const uint8_t index : used) {
        palette[index] = given[index];
    }
    if (used.count(0) != 0 && !palette[0] && taken.count('.') == 0) {
        palette[0] = '.';
        taken.insert('.');
    }
    static const std::string Alphabet = SheetAlphabet();
    std::size_t next = 0;
    for (const uint8_t index : used) {
        if (palette[index]) {
            continue;
        }
        while (next < Alphabet.size() && taken.count(Alphabet[next]) != 0) {
            ++next;
        }
        if (next == Alphabet.size()) {
            return std::nullopt;
        }
        palette[index] = Alphabet[next];
        taken.insert(Alphabet[next]);
    }
    return palette;
}

// Lines for the characters the given sheet does not have already.
void WritePaletteLines(std::string& out, const std::set<uint8_t>& used, const SheetPalette& palette,
                       const SheetPalette& given)
{
    for (const uint8_t index : used) {
        if (palette[index] == given[index]) {
            continue;
        }
        out += "palette ";
        out += *palette[index];
        out += ' ' + std::to_string(index) + '\n';
    }
}

void WriteBlock(std::string& out, const SpriteText& text, const SheetPalette& palette)
{
    const TSprite& S = text.Named->Sprite;
    out += "sprite " + text.Named->Name + '\n';
    for (std::size_t y = 0; y < S.H; ++y) {
        for (std::size_t x = 0; x < S.W; ++x) {
            const std::size_t at = y * S.W + x;
            out += text.Own[at] ? *text.Own[at] : *palette[S.Pixels[at]];
        }
        out += '\n';
    }
    out += "end\n";
}

}  // namespace

GivenSheet ReadGivenSheet(const std::string& text, const std::string& fileName)
{
    // The whole sheet is read first, so that its faults are reported as any
    // sheet's are; what follows can then trust its lines.
    ParseSpriteSheet(text, fileName);
    GivenSheet given;
    std::vector<char> order;
    std::vector<std::string>* block = nullptr;
    ForEachLine(text, [&](std::string_view line, int) {
        const std::vector<std::string> words = SplitWords(line);
        if (block != nullptr) {
            if (words.size() == 1 && words[0] == "end") {
                block = nullptr;
            } else if (!IsCommentLine(line)) {
                block->emplace_back(line);
            }
            return;
        }
        if (words.size() == 3 && words[0] == "palette") {
            const auto c = static_cast<unsigned char>(words[1][0]);
            if (!given.IndexOf[c]) {
                order.push_back(words[1][0]);
            }
            given.IndexOf[c] = static_cast<uint8_t>(std::stoi(words[2]));
        } else if (words.size() == 2 && words[0] == "sprite") {
            block = &given.Rows[words[1]];
        } else if (words.size() == 3 && words[0] == "mirror") {
            std::vector<std::string> rows = given.Rows[words[2]];
            for (std::string& row : rows) {
                std::reverse(row.begin(), row.end());
            }
            given.Rows[words[1]] = std::move(rows);
        }
    });
    for (const char c : order) {
        const uint8_t index = *given.IndexOf[static_cast<unsigned char>(c)];
        if (!given.Palette[index]) {
            given.Palette[index] = c;
        }
    }
    return given;
}

std::string WriteSheet(const std::vector<NamedSprite>& sprites, const GivenSheet& given)
{
    std::vector<SpriteText> texts;
    std::set<uint8_t> all;
    for (const NamedSprite& named : sprites) {
        texts.push_back(TextOf(named, given));
        all.insert(texts.back().Rest.begin(), texts.back().Rest.end());
    }
    std::string out;
    if (const std::optional<SheetPalette> shared = Assign(all, given.Palette)) {
        WritePaletteLines(out, all, *shared, given.Palette);
        for (const SpriteText& text : texts) {
            if (!out.empty()) {
                out += '\n';
            }
            WriteBlock(out, text, *shared);
        }
        return out;
    }
    // Too many colours for one legend: a later palette line may give a
    // character a new index, so each sprite brings its own.
    for (const SpriteText& text : texts) {
        const std::optional<SheetPalette> own = Assign(text.Rest, given.Palette);
        if (!own) {
            throw ToolError(text.Named->Name + ": " + std::to_string(text.Rest.size()) +
                            " colours, more than the characters a sheet has for one sprite");
        }
        if (!out.empty()) {
            out += '\n';
        }
        WritePaletteLines(out, text.Rest, *own, given.Palette);
        WriteBlock(out, text, *own);
    }
    return out;
}

}  // namespace ulvaren::tools
