// SPDX-License-Identifier: MIT
// Parsing and writing level sources. The legend may change between screens,
// which lets a dump cover levels that use more tile values than there are
// printable characters.
#include "LevelSource.h"

#include "TextSource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <sstream>
#include <string_view>

namespace ulvaren::tools {

namespace {

// A screen has 8 * 10 = 80 cells, stored row by row at index row * 10 + col.
constexpr int Rows = 8;
constexpr int Columns = 10;

// Characters a dump gives to tile values other than 0, in order of preference.
std::string TileAlphabet()
{
    // These 64 characters come first. The loop then appends every other printable ASCII character
    // except '.' (kept for tile 0) and ';', which makes 92 in all.
    std::string alphabet = "#=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (char c = '!'; c <= '~'; ++c) {
        if (c != '.' && c != ';' && alphabet.find(c) == std::string::npos) {
            alphabet.push_back(c);
        }
    }
    return alphabet;
}

// Printable ASCII from '!' to '~', except ';'. '.' is allowed, which is how "tile . 0" is
// accepted.
bool IsTileCharacter(unsigned char c) { return c > 0x20 && c < 0x7F && c != ';'; }

// A state machine over lines. Outside a screen it takes tile and screen lines. Inside, the first 8
// non-comment lines are rows, and after them come enemy lines and "end". The legend stays in force
// across screens.
class SourceParser {
public:
    explicit SourceParser(std::string fileName) : FSource(std::move(fileName)) {}

    std::vector<TScreenRecord> Parse(std::string_view text)
    {
        // Each line is passed to Line in file order. Line keeps all state in the fields below.
        FSource.ReadLines(text, [this](std::string_view line) { Line(line); });
        // A file that ends inside a screen fails at the line where that screen began, not at the
        // end of the file.
        if (FInScreen) {
            FSource.FailAt(FScreenLine, "screen " + std::to_string(FScreens.size()) + " has no \"end\"");
        }
        return std::move(FScreens);
    }

private:
    using Words = std::vector<std::string_view>;

    [[noreturn]] void Fail(const std::string& what) const { FSource.Fail(what); }

    long Number(std::string_view text, long lo, long hi, const std::string& what) const
    {
        long value = 0;
        const char* end = text.data() + text.size();
        // from_chars accepts neither leading spaces nor a '+'. Trailing characters make ptr differ
        // from end, and a value too large for long sets ec. All of these fail with the same
        // message.
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end || value < lo || value > hi) {
            Fail(what + " must be " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + Quoted(text));
        }
        return value;
    }

    void Line(std::string_view line)
    {
        // Rows are taken raw, not split into words, so their length and every character can be
        // checked as written.
        if (FInScreen && FRow < Rows) {
            Row(line);
            return;
        }
        SplitWords(line, FWords);
        if (FWords.empty()) {
            return;
        }
        const std::string_view keyword = FWords[0];
        if (FInScreen) {
            if (keyword == "enemy") {
                Enemy(FWords);
            } else if (keyword == "end" && FWords.size() == 1) {
                FInScreen = false;
            } else {
                Fail("expected \"enemy X Y TYPE\" or \"end\" after the 8 rows of screen " +
                     std::to_string(FScreens.size()) + ", not " + Quoted(keyword));
            }
            return;
        }
        if (keyword == "tile") {
            Tile(FWords);
        } else if (keyword == "screen" && FWords.size() == 1) {
            FScreens.emplace_back();
            FInScreen = true;
            FRow = 0;
            // Kept for the "has no end" message that Parse gives at the end of the file.
            FScreenLine = FSource.LineNumber();
        } else if (keyword == "end" || keyword == "enemy") {
            Fail(Quoted(keyword) + " outside a screen");
        } else {
            Fail("unknown line " + Quoted(keyword) + " (expected tile or screen)");
        }
    }

    void Tile(const Words& words)
    {
        if (words.size() != 3) {
            Fail("expected: tile CHARACTER VALUE");
        }
        if (words[1].size() != 1 || !IsTileCharacter(static_cast<unsigned char>(words[1][0]))) {
            Fail("tile character must be one printable ASCII character other than ';', not " + Quoted(words[1]));
        }
        // Defining a character again replaces its value from here on. Per-screen legends in a dump
        // rely on this.
        FLegend[static_cast<unsigned char>(words[1][0])] = static_cast<uint8_t>(Number(words[2], 0, 255, "tile value"));
    }

    [[nodiscard]] std::string OfScreen() const { return " of screen " + std::to_string(FScreens.size()); }

    void Row(std::string_view row)
    {
        // Notes between the rows of a screen are welcome.
        if (IsCommentLine(row)) {
            return;
        }
        if (row.find_first_not_of(" \t") == std::string_view::npos) {
            Fail("blank line where row " + std::to_string(FRow + 1) + OfScreen() +
                 " should be (a screen has 8 rows)");
        }
        // A keyword here means rows are missing, not that this row is long.
        SplitWords(row, FWords);
        // Characters such as a vertical tab split into no word at all.
        if (!FWords.empty() &&
            (FWords[0] == "end" || FWords[0] == "enemy" || FWords[0] == "screen" || FWords[0] == "tile")) {
            Fail(Quoted(FWords[0]) + " after only " + std::to_string(FRow) + (FRow == 1 ? " row" : " rows") +
                 OfScreen() + ": a screen has 8 rows of 10 characters before its enemies and \"end\"");
        }
        // Exactly 10 characters, and trailing blanks count. DescribeBlanks names them, so an
        // invisible space or tab can be found.
        if (row.size() != Columns) {
            const std::string blanks = DescribeBlanks(row);
            Fail("row " + std::to_string(FRow + 1) + OfScreen() + " has " + std::to_string(row.size()) +
                 " characters, not 10" + (blanks.empty() ? "" : " (" + blanks + ")"));
        }
        TScreenRecord& screen = FScreens.back();
        for (int col = 0; col < Columns; ++col) {
            const char c = row[static_cast<std::size_t>(col)];
            // A character with no tile line fails here. Tile 0 still needs a definition, because
            // the optional tells "not defined" apart from a value of 0.
            const auto& value = FLegend[static_cast<unsigned char>(c)];
            if (!value) {
                Fail("column " + std::to_string(col + 1) + ": " + DescribeCharacter(c) + " is not in the tile legend");
            }
            screen.Tiles[static_cast<std::size_t>(FRow * Columns + col)] = *value;
        }
        ++FRow;
    }

    void Enemy(const Words& words)
    {
        if (words.size() != 4) {
            Fail("expected: enemy X Y TYPE");
        }
        TScreenRecord& screen = FScreens.back();
        // This check comes before any field is parsed, so a sixth enemy fails even when its
        // numbers are well formed.
        if (screen.Count >= MaxEnemys) {
            Fail("screen " + std::to_string(FScreens.size()) + " has more than 5 enemies");
        }
        TScenarioEnemy enemy;
        enemy.EX = static_cast<uint16_t>(Number(words[1], 0, 65535, "enemy x"));
        enemy.EY = static_cast<uint16_t>(Number(words[2], 0, 65535, "enemy y"));
        // The coordinates take the whole uint16_t range; the type must be between 1 and
        // MaxEnemyType.
        enemy.EType = static_cast<uint8_t>(Number(words[3], 1, MaxEnemyType, "enemy type"));
        screen.Enemies[screen.Count] = enemy;
        ++screen.Count;
    }

    SourceReader FSource;
    int FScreenLine = 0;
    bool FInScreen = false;
    int FRow = 0;
    // Indexed by the character's byte value. An empty optional means the character has no tile
    // line.
    std::array<std::optional<uint8_t>, 256> FLegend{};
    std::vector<TScreenRecord> FScreens;
    Words FWords;  // of the line being read, kept to spare an allocation a line
};

// Character for each tile value in use: by value where every value fits the
// alphabet, so tile 1 is '#' in every dump; otherwise in order of value.
std::array<char, 256> LegendFor(const std::vector<bool>& used)
{
    static const std::string Alphabet = TileAlphabet();
    std::array<char, 256> legend{};
    // Tile 0 is always '.', which is outside the alphabet.
    legend[0] = '.';
    int highest = 0;
    for (int v = 1; v < 256; ++v) {
        if (used[static_cast<std::size_t>(v)]) {
            highest = v;
        }
    }
    std::size_t next = 0;
    for (int v = 1; v < 256; ++v) {
        if (!used[static_cast<std::size_t>(v)]) {
            continue;
        }
        legend[static_cast<std::size_t>(v)] =
            highest <= static_cast<int>(Alphabet.size()) ? Alphabet[static_cast<std::size_t>(v - 1)] : Alphabet[next++];
    }
    return legend;
}

void AddUsed(const TScreenRecord& screen, std::vector<bool>& used)
{
    for (const uint8_t v : screen.Tiles) {
        // A uint8_t value is always below 256, so it always indexes within used.
        used[v] = true;
    }
}

std::size_t CountUsed(const std::vector<bool>& used)
{
    // Index 0 is skipped because tile 0 takes '.', not an alphabet character.
    return static_cast<std::size_t>(std::count(used.begin() + 1, used.end(), true));
}

void WriteLegend(std::ostringstream& out, const std::vector<bool>& used, const std::array<char, 256>& legend)
{
    for (int v = 0; v < 256; ++v) {
        if (used[static_cast<std::size_t>(v)]) {
            // used[0] is always set by the callers, so each legend starts with "tile . 0".
            out << "tile " << legend[static_cast<std::size_t>(v)] << ' ' << v << '\n';
        }
    }
}

}  // namespace

std::vector<TScreenRecord> ParseLevelSource(std::string_view text, const std::string& fileName)
{
    return SourceParser(fileName).Parse(text);
}

std::string FormatLevelSource(const std::vector<TScreenRecord>& screens, const std::string& title)
{
    std::ostringstream out;
    if (!title.empty()) {
        out << "; " << title << '\n';
    }
    std::vector<bool> all(256, false);
    all[0] = true;
    for (const TScreenRecord& screen : screens) {
        AddUsed(screen, all);
    }
    // One legend for the level when it fits the alphabet; else one per screen,
    // which always fits, since a screen has only 80 cells.
    const bool global = CountUsed(all) <= TileAlphabet().size();
    std::array<char, 256> legend{};
    if (global) {
        legend = LegendFor(all);
        WriteLegend(out, all, legend);
    }
    int number = 0;
    for (const TScreenRecord& screen : screens) {
        out << '\n';
        // The parser keeps earlier definitions and lets later ones override them, so each screen's
        // legend redefines only what it uses.
        if (!global) {
            std::vector<bool> used(256, false);
            used[0] = true;
            AddUsed(screen, used);
            legend = LegendFor(used);
            WriteLegend(out, used, legend);
        }
        // The number follows ';' as a comment, so the line still parses as the single word screen.
        out << "screen ; " << ++number << '\n';
        for (int row = 0; row < Rows; ++row) {
            for (int col = 0; col < Columns; ++col) {
                out << legend[screen.Tiles[static_cast<std::size_t>(row * Columns + col)]];
            }
            out << '\n';
        }
        // The same cap as drawing uses, so a damaged Count never reads past Enemies.
        for (int i = 0; i < screen.Count && i < MaxEnemys; ++i) {
            const TScenarioEnemy& e = screen.Enemies[static_cast<std::size_t>(i)];
            out << "enemy " << e.EX << ' ' << e.EY << ' ' << static_cast<int>(e.EType) << '\n';
        }
        out << "end\n";
    }
    return out.str();
}

std::string EncodeScenario(const std::vector<TScreenRecord>& screens)
{
    // Records are appended one after another, in the order of the screens.
    std::vector<uint8_t> bytes;
    for (const TScreenRecord& screen : screens) {
        AppendScreenRecord(screen, bytes);
    }
    return {bytes.begin(), bytes.end()};
}

}  // namespace ulvaren::tools
