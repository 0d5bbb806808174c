// SPDX-License-Identifier: MIT
// ulvaren-sprite: sprite files to PNG and back, their contents, and text
// sheets to sprite files.
#include "SpriteCommands.h"

#include "ImageFile.h"
#include "PaletteExport.h"
#include "PaletteMatch.h"
#include "SheetWrite.h"
#include "SpriteProbe.h"
#include "SpriteSheet.h"
#include "SpriteWrite.h"
#include "ToolMain.h"
#include "graphics/SpriteFile.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>

namespace ulvaren::tools {

namespace {

const char* const Usage =
    "usage: ulvaren-sprite COMMAND ...\n"
    "  to-png SPRITE PNG [--scale N]\n"
    "                               sprite file to PNG (index 0 transparent), each\n"
    "                               pixel drawn as N by N pixels (1 to 16)\n"
    "  from-png PNG SPRITE [--nearest]\n"
    "                               PNG in the game's palette to sprite file; alpha\n"
    "                               below 128 is index 0; --nearest maps other colours\n"
    "                               to the nearest palette colour\n"
    "  info SPRITE                  size and palette indices used, with counts\n"
    "  sheet SHEET OUTDIR           writes every sprite of a text sheet to OUTDIR\n"
    "  to-sheet PNG... [--palette SHEET] [--nearest]\n"
    "                               PNG pictures to sheet text on standard output, one\n"
    "                               sprite each, named after the picture (a.png: a.IMG);\n"
    "                               --palette takes the characters of SHEET's palette\n"
    "  palette FILE                 the game's 256 colours as a GIMP palette (FILE.gpl)\n"
    "                               or a swatch with each index (FILE.png)\n"
    "Exit status: 0 done, 1 a fault in the data, 2 a wrong command line.\n";

// Masks to the low byte and writes two uppercase hex digits, so 10 gives "0A"; three characters
// hold them and the terminator.
std::string Hex2(unsigned v)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", v & 0xFFu);
    return text;
}

int ToPng(std::vector<std::string> args, std::ostream& out)
{
    // Options are handled before ExpectArgs, so the count it checks is of the positional
    // arguments.
    const std::string scaleText = TakeOption(args, "--scale");
    RejectUnknownOptions(args);
    ExpectArgs(args, 2, 2);
    // Whole multiples only: pixel art enlarged by any other factor smears.
    const int scale = scaleText.empty() ? 1 : static_cast<int>(ParseNumberArg(scaleText, 1, 16, "--scale"));
    const TSprite S = LoadSpriteOrFail(args[0]);
    TRgbImage image;
    image.Width = S.W * scale;
    image.Height = S.H * scale;
    const auto area = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
    image.Pixels.reserve(area * 3);
    image.Alpha.reserve(area);
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            // Each output pixel maps back to a sprite pixel by integer division: with scale 3,
            // output x 7 reads sprite column 2.
            const std::size_t at = static_cast<std::size_t>(y / scale) * S.W + static_cast<std::size_t>(x / scale);
            const uint8_t index = S.Pixels[at];
            // Index 0 is written as black with alpha 0; every other index takes its palette
            // colour, fully opaque.
            const PaletteColour c = index == 0 ? PaletteColour{0, 0, 0} : PaletteColourOf(index);
            image.Pixels.insert(image.Pixels.end(), {c.R, c.G, c.B});
            image.Alpha.push_back(index == 0 ? 0 : 255);
        }
    }
    WriteImage(args[1], image);
    out << args[1] << ": " << image.Width << "x" << image.Height << " picture written\n";
    return ExitOk;
}

int FromPng(std::vector<std::string> args, std::ostream& out)
{
    const bool nearest = TakeFlag(args, "--nearest");
    RejectUnknownOptions(args);
    ExpectArgs(args, 2, 2);
    // All arguments are checked before the picture is read or the sprite file is written.
    RefuseOverwrite(args[0], args[1]);
    const TSprite S = SpriteOfPng(args[0], nearest);
    WriteSpriteFile(args[1], S);
    out << args[1] << ": " << S.W << "x" << S.H << " sprite written\n";
    return ExitOk;
}

int Info(const std::vector<std::string>& args, std::ostream& out)
{
    ExpectArgs(args, 1, 1);
    const TSprite S = LoadSpriteOrFail(args[0]);
    std::array<long, 256> counts{};
    // Pixels are counted by index in one pass; the report then goes through the indices in
    // ascending order and skips any that are not used.
    for (const uint8_t index : S.Pixels) {
        ++counts[index];
    }
    out << args[0] << ": " << S.W << " x " << S.H << " pixels\n";
    for (int index = 0; index < 256; ++index) {
        if (counts[static_cast<std::size_t>(index)] == 0) {
            continue;
        }
        const PaletteColour c = PaletteColourOf(static_cast<uint8_t>(index));
        const long count = counts[static_cast<std::size_t>(index)];
        out << "  index " << index << ": " << count << (count == 1 ? " pixel" : " pixels");
        // The transparent index gets no colour code; the others show theirs as #RRGGBB.
        if (index == 0) {
            out << " (transparent)\n";
        } else {
            out << " (#" << Hex2(c.R) << Hex2(c.G) << Hex2(c.B) << ")\n";
        }
    }
    return ExitOk;
}

int Sheet(const std::vector<std::string>& args, std::ostream& out)
{
    ExpectArgs(args, 2, 2);
    const std::vector<NamedSprite> sprites = ParseSpriteSheet(ReadFileBytes(args[0]), args[0]);
    std::error_code ec;
    // The error_code forms do not throw; a folder that already exists passes the is_directory
    // test, and any failure to make one ends in that ToolError.
    std::filesystem::create_directories(args[1], ec);
    if (!std::filesystem::is_directory(args[1], ec)) {
        throw ToolError(args[1] + ": cannot make the folder");
    }
    for (const NamedSprite& named : sprites) {
        // Each sprite file is named after its sprite inside OUTDIR, for example OUTDIR/a.IMG.
        WriteSpriteFile((std::filesystem::path(args[1]) / named.Name).string(), named.Sprite);
    }
    out << args[0] << ": " << sprites.size() << " sprites written to " << args[1] << "\n";
    return ExitOk;
}

bool EndsWith(const std::string& text, const std::string& ending)
{
    // The size test comes first, so the start position passed to compare cannot wrap below zero.
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

int ToSheet(std::vector<std::string> args, std::ostream& out)
{
    const bool nearest = TakeFlag(args, "--nearest");
    const std::string paletteSheet = TakeOption(args, "--palette");
    RejectUnknownOptions(args);
    if (args.empty()) {
        throw UsageError("to-sheet wants at least one PNG");
    }
    // The palette sheet is read and checked before any picture, so its faults are reported first.
    const GivenSheet given =
        paletteSheet.empty() ? GivenSheet{} : ReadGivenSheet(ReadFileBytes(paletteSheet), paletteSheet);
    std::vector<NamedSprite> sprites;
    for (const std::string& png : args) {
        // The name is the file's stem plus .IMG: "art/a.png" and "b/a.png" would both become
        // a.IMG, which the loop below refuses.
        const std::string name = std::filesystem::path(png).stem().string() + ".IMG";
        for (const NamedSprite& earlier : sprites) {
            if (earlier.Name == name) {
                throw UsageError("two pictures would both be sprite " + name);
            }
        }
        sprites.push_back(NamedSprite{name, TSprite{}});
    }
    // Pictures are read only once every name is known to be unique, each into the slot of its own
    // argument.
    for (std::size_t i = 0; i < args.size(); ++i) {
        sprites[i].Sprite = SpriteOfPng(args[i], nearest);
    }
    out << WriteSheet(sprites, given);
    return ExitOk;
}

int Palette(const std::vector<std::string>& args, std::ostream& out)
{
    ExpectArgs(args, 1, 1);
    const std::string& file = args[0];
    // The file's ending alone picks the format.
    if (EndsWith(file, ".gpl")) {
        WriteFileBytes(file, GimpPalette());
    } else if (EndsWith(file, ".png")) {
        WriteImage(file, PaletteSwatch());
    } else {
        throw UsageError("palette FILE must end in .gpl (GIMP palette) or .png (swatch), not \"" + file + "\"");
    }
    out << file << ": the game's 256 colours written\n";
    return ExitOk;
}

}  // namespace

TSprite LoadSpriteOrFail(const std::string& fileName)
{
    // An empty shortfall means the file passed this check; any other result is reported before
    // loading starts.
    const std::string shortfall = SpriteFileShortfall(fileName);
    if (!shortfall.empty()) {
        throw ToolError(fileName + ": damaged sprite file: " + shortfall);
    }
    TSprite S;
    bool found = false;
    try {
        found = LoadSpriteFile(fileName, S);
    } catch (const std::exception& e) {
        // The loader's message already starts with the file's name.
        std::string fault = e.what();
        // rfind at position 0 only tests for a leading match, so "x.IMG: msg" becomes "msg" and
        // the name does not appear twice.
        if (fault.rfind(fileName + ": ", 0) == 0) {
            fault.erase(0, fileName.size() + 2);
        }
        throw ToolError(fileName + ": damaged sprite file: " + fault);
    }
    // A false return without an exception is taken to mean the file is missing.
    if (!found) {
        throw ToolError(fileName + ": no such file");
    }
    return S;
}

// Every colour of a picture that the palette lacks, told at once: a painted
// picture that has one usually has many, from smoothing.
class TOffPalette {
public:
    // Counts every off-palette pixel. Each new colour is packed as 0xRRGGBB into the set, and only
    // the first Shown distinct colours keep a description with their position.
    void Add(const uint8_t* p, int x, int y)
    {
        ++FPixels;
        const uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        if (FColours.insert(rgb).second && FFirst.size() < Shown) {
            FFirst.push_back(std::string("#")
                                 .append(Hex2(p[0]))
                                 .append(Hex2(p[1]))
                                 .append(Hex2(p[2]))
                                 .append(" at pixel (")
                                 .append(std::to_string(x))
                                 .append(", ")
                                 .append(std::to_string(y))
                                 .append(")"));
        }
    }

    void ThrowIfAny(const std::string& fileName) const
    {
        // No off-palette pixel was seen, so there is nothing to report.
        if (FPixels == 0) {
            return;
        }
        const std::size_t colours = FColours.size();
        std::string text = fileName + ": " + std::to_string(colours) + (colours == 1 ? " colour" : " colours") +
                           " outside the game's palette, in " + std::to_string(FPixels) +
                           (FPixels == 1 ? " pixel: " : " pixels: ");
        for (std::size_t i = 0; i < FFirst.size(); ++i) {
            text += (i == 0 ? "" : ", ") + FFirst[i];
        }
        // For example, 5 colours found with 3 shown ends the list with "and 2 more".
        if (colours > FFirst.size()) {
            text += " and " + std::to_string(colours - FFirst.size()) + " more";
        }
        throw ToolError(text + "; use --nearest to map each to the nearest palette colour, and draw without "
                               "antialiasing, whose smoothing makes colours in between");
    }

private:
    // How many colours the message lists by value and position.
    static constexpr std::size_t Shown = 3;
    std::set<uint32_t> FColours;
    std::vector<std::string> FFirst;
    std::size_t FPixels = 0;
};

TSprite SpriteOfPng(const std::string& fileName, bool nearest)
{
    const std::vector<uint8_t> bytes = ReadPngFile(fileName);
    TSprite S;
    TOffPalette off;
    PngSink sink;
    // The pixel count is computed in 64 bits, so width × height cannot overflow before the
    // comparison.
    sink.Start = [&S, &fileName](int width, int height) {
        // The sprite file counts its pixels in a signed 32-bit size.
        if (static_cast<int64_t>(width) * height > std::numeric_limits<int32_t>::max()) {
            throw ToolError(fileName + ": picture size " + std::to_string(width) + "x" + std::to_string(height) +
                            " is more pixels than a sprite holds");
        }
        S.W = static_cast<uint16_t>(width);
        S.H = static_cast<uint16_t>(height);
        // Every pixel starts at index 0 and stays there wherever a run leaves it unset.
        S.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    };
    sink.Pixels = [&](const PngPixelRun& run) {
        uint8_t* const row = S.Pixels.data() + static_cast<std::size_t>(run.Y) * S.W;
        for (int i = 0; i < run.Count; ++i) {
            const uint8_t* p = run.Rgba + static_cast<std::size_t>(i) * 4;
            // A run covers Count pixels of one row, four RGBA bytes each, starting at FirstX and
            // stepping by StepX.
            const int x = run.FirstX + i * run.StepX;
            uint8_t index = 0;
            // Alpha below 128 leaves index 0. An exact palette colour is preferred, and the
            // nearest colour is used only with --nearest.
            if (p[3] >= 128) {
                const std::optional<uint8_t> exact = ExactPaletteIndex(p[0], p[1], p[2]);
                if (!exact && !nearest) {
                    off.Add(p, x, run.Y);
                    // The pixel is left at 0 and reading goes on, so every off-palette colour is
                    // gathered before a single error.
                    continue;
                }
                index = exact ? *exact : NearestPaletteIndex(p[0], p[1], p[2]);
            }
            row[x] = index;
        }
    };
    ReadPngRows(bytes, fileName, sink);
    // Thrown only after every row has been read, so the message counts the whole picture.
    off.ThrowIfAny(fileName);
    return S;
}

int RunSpriteTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    using Args = std::vector<std::string>;
    // Handlers that take options out of their arguments receive Args by value; the others read a
    // const reference.
    return RunCommands("ulvaren-sprite", Usage, args, out, err,
                       {
                           {"to-png", true, [&out](Args a) { return ToPng(std::move(a), out); }},
                           {"from-png", true, [&out](Args a) { return FromPng(std::move(a), out); }},
                           {"info", false, [&](const Args& a) { return Info(a, out); }},
                           {"sheet", false, [&](const Args& a) { return Sheet(a, out); }},
                           {"to-sheet", true, [&](Args a) { return ToSheet(std::move(a), out); }},
                           {"palette", false, [&out](const Args& a) { return Palette(a, out); }},
                       });
}

}  // namespace ulvaren::tools
