// SPDX-License-Identifier: MIT
// ulvaren-sprite: sprite files to PNG and back, their contents, and text
// sheets to sprite files.
#include "SpriteCommands.h"

#include "ImageFile.h"
#include "PaletteMatch.h"
#include "SpriteProbe.h"
#include "SpriteSheet.h"
#include "SpriteWrite.h"
#include "ToolMain.h"
#include "graphics/SpriteFile.h"

#include <array>
#include <cstdio>
#include <filesystem>

namespace ulvaren::tools {

namespace {

const char* const Usage =
    "usage: ulvaren-sprite COMMAND ...\n"
    "  to-png SPRITE PNG            sprite file to PNG (index 0 transparent)\n"
    "  from-png PNG SPRITE [--nearest]\n"
    "                               PNG in the game's palette to sprite file; alpha\n"
    "                               below 128 is index 0; --nearest maps other colours\n"
    "                               to the nearest palette colour\n"
    "  info SPRITE                  size and palette indices used, with counts\n"
    "  sheet SHEET OUTDIR           writes every sprite of a text sheet to OUTDIR\n"
    "Exit status: 0 done, 1 a fault in the data, 2 a wrong command line.\n";

std::string Hex2(unsigned v)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", v & 0xFFu);
    return text;
}

int ToPng(const std::vector<std::string>& args)
{
    ExpectArgs(args, 2, 2);
    const TSprite S = LoadSpriteOrFail(args[0]);
    TRgbImage image;
    image.Width = S.W;
    image.Height = S.H;
    image.Pixels.reserve(S.Pixels.size() * 3);
    image.Alpha.reserve(S.Pixels.size());
    for (const uint8_t index : S.Pixels) {
        const PaletteColour c = index == 0 ? PaletteColour{0, 0, 0} : PaletteColourOf(index);
        image.Pixels.insert(image.Pixels.end(), {c.R, c.G, c.B});
        image.Alpha.push_back(index == 0 ? 0 : 255);
    }
    WriteImage(args[1], image);
    return ExitOk;
}

int FromPng(std::vector<std::string> args)
{
    const bool nearest = TakeFlag(args, "--nearest");
    RejectUnknownOptions(args);
    ExpectArgs(args, 2, 2);
    const TSprite S = SpriteOfImage(ReadPng(args[0]), nearest, args[0]);
    WriteSpriteFile(args[1], S);
    return ExitOk;
}

int Info(const std::vector<std::string>& args, std::ostream& out)
{
    ExpectArgs(args, 1, 1);
    const TSprite S = LoadSpriteOrFail(args[0]);
    std::array<long, 256> counts{};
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
    std::filesystem::create_directories(args[1], ec);
    if (!std::filesystem::is_directory(args[1], ec)) {
        throw ToolError(args[1] + ": cannot make the folder");
    }
    for (const NamedSprite& named : sprites) {
        WriteSpriteFile((std::filesystem::path(args[1]) / named.Name).string(), named.Sprite);
    }
    out << args[0] << ": " << sprites.size() << " sprites written to " << args[1] << "\n";
    return ExitOk;
}

}  // namespace

TSprite LoadSpriteOrFail(const std::string& fileName)
{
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
        if (fault.rfind(fileName + ": ", 0) == 0) {
            fault.erase(0, fileName.size() + 2);
        }
        throw ToolError(fileName + ": damaged sprite file: " + fault);
    }
    if (!found) {
        throw ToolError(fileName + ": no such file");
    }
    return S;
}

TSprite SpriteOfImage(const RgbaImage& image, bool nearest, const std::string& fileName)
{
    TSprite S;
    S.W = static_cast<uint16_t>(image.Width);
    S.H = static_cast<uint16_t>(image.Height);
    S.Pixels.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const uint8_t* p = image.At(x, y);
            uint8_t index = 0;
            if (p[3] >= 128) {
                const std::optional<uint8_t> exact = ExactPaletteIndex(p[0], p[1], p[2]);
                if (!exact && !nearest) {
                    throw ToolError(fileName + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                    "): colour #" + Hex2(p[0]) + Hex2(p[1]) + Hex2(p[2]) +
                                    " is not in the game's palette (use --nearest to map it)");
                }
                index = exact ? *exact : NearestPaletteIndex(p[0], p[1], p[2]);
            }
            S.Pixels[static_cast<std::size_t>(y) * image.Width + static_cast<std::size_t>(x)] = index;
        }
    }
    return S;
}

int RunSpriteTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    using Args = std::vector<std::string>;
    return RunCommands("ulvaren-sprite", Usage, args, out, err,
                       {
                           {"to-png", false, [](const Args& a) { return ToPng(a); }},
                           {"from-png", true, [](Args a) { return FromPng(std::move(a)); }},
                           {"info", false, [&](const Args& a) { return Info(a, out); }},
                           {"sheet", false, [&](const Args& a) { return Sheet(a, out); }},
                       });
}

}  // namespace ulvaren::tools
