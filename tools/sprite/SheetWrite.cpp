// SPDX-License-Identifier: MIT
// Writing sheet text: characters for the palette indices in use, then the
// rows of every sprite.
#include "SheetWrite.h"

#include "TextSource.h"
#include "ToolMain.h"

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

std::set<uint8_t> IndicesOf(const TSprite& S) { return {S.Pixels.begin(), S.Pixels.end()}; }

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

void WritePaletteLines(std::string& out, const std::set<uint8_t>& used, const SheetPalette& palette)
{
    for (const uint8_t index : used) {
        out += "palette ";
        out += *palette[index];
        out += ' ' + std::to_string(index) + '\n';
    }
}

void WriteBlock(std::string& out, const NamedSprite& named, const SheetPalette& palette)
{
    out += "sprite " + named.Name + '\n';
    for (std::size_t y = 0; y < named.Sprite.H; ++y) {
        for (std::size_t x = 0; x < named.Sprite.W; ++x) {
            out += *palette[named.Sprite.Pixels[y * named.Sprite.W + x]];
        }
        out += '\n';
    }
    out += "end\n";
}

}  // namespace

SheetPalette PaletteOfSheet(const std::string& text, const std::string& fileName)
{
    // The whole sheet is read first, so that its faults are reported as any
    // sheet's are; its palette lines are then sound.
    ParseSpriteSheet(text, fileName);
    std::array<std::optional<uint8_t>, 256> indexOf{};
    std::vector<char> order;
    ForEachLine(text, [&](const std::string& line, int) {
        const std::vector<std::string> words = SplitWords(line);
        if (words.size() == 3 && words[0] == "palette") {
            const char c = words[1][0];
            if (!indexOf[static_cast<unsigned char>(c)]) {
                order.push_back(c);
            }
            indexOf[static_cast<unsigned char>(c)] = static_cast<uint8_t>(std::stoi(words[2]));
        }
    });
    SheetPalette palette{};
    for (const char c : order) {
        const uint8_t index = *indexOf[static_cast<unsigned char>(c)];
        if (!palette[index]) {
            palette[index] = c;
        }
    }
    return palette;
}

std::string WriteSheet(const std::vector<NamedSprite>& sprites, const SheetPalette& given)
{
    std::set<uint8_t> all;
    for (const NamedSprite& named : sprites) {
        const std::set<uint8_t> used = IndicesOf(named.Sprite);
        all.insert(used.begin(), used.end());
    }
    std::string out;
    if (const std::optional<SheetPalette> shared = Assign(all, given)) {
        WritePaletteLines(out, all, *shared);
        for (const NamedSprite& named : sprites) {
            out += '\n';
            WriteBlock(out, named, *shared);
        }
        return out;
    }
    // Too many colours for one legend: a later palette line may give a
    // character a new index, so each sprite brings its own.
    for (const NamedSprite& named : sprites) {
        const std::set<uint8_t> used = IndicesOf(named.Sprite);
        const std::optional<SheetPalette> own = Assign(used, given);
        if (!own) {
            throw ToolError(named.Name + ": " + std::to_string(used.size()) +
                            " colours, more than the characters a sheet has for one sprite");
        }
        if (!out.empty()) {
            out += '\n';
        }
        WritePaletteLines(out, used, *own);
        WriteBlock(out, named, *own);
    }
    return out;
}

}  // namespace ulvaren::tools
