// SPDX-License-Identifier: MIT
// The level editor's session: everything it shows or writes comes from the
// game's and the level tool's own code.
#include "EditorSession.h"

#include "BitCast.h"
#include "GameProbe.h"
#include "HeroReach.h"
#include "ImageFile.h"
#include "LevelCheck.h"
#include "LevelRender.h"
#include "LevelSource.h"
#include "ToolMain.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace ulvaren::editor {

namespace {

// The first frame of enemy type t is (t - 1) * 32 + 1, so type 3 starts at frame 65; a type exists
// only while that frame is within FESprCount.
constexpr int FramesPerType = 32;
constexpr int MaxTypes = 8;
// Picture fills its bitmap with this grey before blitting, so any pixel the sprite leaves
// untouched comes out grey.
const TColor PictureBox = RGBColor(0x38, 0x38, 0x38);

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            constexpr const char* Hex = "0123456789abcdef";
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Tiles are all listed; enemies stop at the smaller of Count and MaxEnemys, so a Count larger than
// the array never reads past it, and a negative one gives an empty list.
std::string ScreenJson(const TScreenRecord& screen)
{
    std::string out = "{\"tiles\":[";
    for (std::size_t i = 0; i < screen.Tiles.size(); ++i) {
        out += (i == 0 ? "" : ",") + std::to_string(screen.Tiles[i]);
    }
    out += "],\"enemies\":[";
    for (int i = 0; i < screen.Count && i < MaxEnemys; ++i) {
        const TScenarioEnemy& e = screen.Enemies[static_cast<std::size_t>(i)];
        out += std::string(i == 0 ? "" : ",") + "[" + std::to_string(e.EX) + "," + std::to_string(e.EY) + "," +
               std::to_string(e.EType) + "]";
    }
    return out + "]}";
}

std::string PictureJson(const std::string& key, int number, const std::string& name, const TSprite& sprite)
{
    return "{\"" + key + "\":" + std::to_string(number) + ",\"name\":" + Quoted(name) +
           ",\"w\":" + std::to_string(sprite.W) + ",\"h\":" + std::to_string(sprite.H) + "}";
}

// The image holds three bytes a pixel; each pixel gets a fourth, alpha 255, so a 2x1 image of 6
// bytes fills 8. The buffer is resized, not cleared, so it can be reused from call to call.
void ToRgba(const TRgbImage& image, std::vector<uint8_t>& rgba)
{
    const std::size_t pixels = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
    rgba.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::copy_n(image.Pixels.begin() + static_cast<std::ptrdiff_t>(i * 3), 3,
                    rgba.begin() + static_cast<std::ptrdiff_t>(i * 4));
        rgba[i * 4 + 3] = 0xFF;
    }
}

// The number of a level's file ("LEVEL12.ITM" is 12, in any letter case),
// or 0 for any other.
int LevelOfFile(const std::string& name)
{
    // "Level7.SF!" gives 7. "LEVEL.ITM" has no digits and gives 0. "LEVEL12" without a dot gives
    // 0.
    constexpr std::string_view Prefix = "level";
    if (name.size() <= Prefix.size()) {
        return 0;
    }
    for (std::size_t i = 0; i < Prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != Prefix[i]) {
            return 0;
        }
    }
    int number = 0;
    std::size_t i = Prefix.size();
    // The loop stops once number reaches 100000, so it never overflows; the next character is then
    // still a digit, not a dot, and longer numbers give 0.
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0 && number < 100000; ++i) {
        number = number * 10 + (name[i] - '0');
    }
    return i < name.size() && name[i] == '.' ? number : 0;
}

// True for names ending in ".SF!", with S and F in either case; the length test keeps a bare
// ".SF!" out.
bool IsScenarioFile(const std::string& name)
{
    return name.size() > 4 && std::toupper(static_cast<unsigned char>(name[name.size() - 3])) == 'S' &&
           std::toupper(static_cast<unsigned char>(name[name.size() - 2])) == 'F' && name.back() == '!' &&
           name[name.size() - 4] == '.';
}

// The folder the check runs on: the game folder without the levels after
// this one, and with the screens of the levels before it left empty. Neither
// changes what it finds on this level (the banks follow the lists, not the
// screens), and both would only be checked again at every change.
std::string MakeWorkFolder(const std::string& folder, int level)
{
    namespace fs = std::filesystem;
    // The work folder is wiped and rebuilt at each session. remove_all reports into ec, so a
    // folder that is not there yet is no fault; create_directories throws if it fails.
    const fs::path work = "/editor/check";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const int of = LevelOfFile(name);
        // The level's own scenario file comes from the editor.
        if (of > level || (of == level && IsScenarioFile(name))) {
            continue;
        }
        // Scenario files of earlier levels stay present but empty. Every other file, this level's
        // non-scenario files included, is copied, and copy faults are dropped into ec.
        if (of > 0 && IsScenarioFile(name)) {
            tools::WriteFileBytes((work / name).string(), "");
            continue;
        }
        fs::copy(entry.path(), work / name, fs::copy_options::recursive, ec);
    }
    return work.string();
}

}  // namespace

EditorSession::EditorSession(const std::string& folder, int level)
    : FFolder(folder), FWorkFolder(MakeWorkFolder(folder, level)), FLevel(level),
      FGame(std::make_unique<tools::HeadlessGame>(folder))
{
    // LoadBanksForLevel returns a message, or an empty string when the lists load.
    const std::string listFault = FGame->LoadBanksForLevel(level);
    const std::string name = tools::LevelFileName(level, ".SF!");
    TScenarioContents contents;
    std::string openFault;
    // A missing or unreadable scenario does not fail the session. Its message becomes the first
    // fault and the screens stay empty, so the page can still open the level.
    if (FileExists(name)) {
        try {
            contents = ReadScenarioFile(ResolvePath(name));
        } catch (const std::exception& e) {
            openFault = e.what();
        }
    } else {
        openFault = name + ": no such file in the game folder";
    }
    TForm1Probe& p = FGame->P();
    // Faults are listed in this order: opening the file, then the scenario's own faults, then the
    // banks' lists.
    FInfo = "{\"level\":" + std::to_string(level) + ",\"file\":" + Quoted(name) + ",\"faults\":[";
    std::vector<std::string> faults;
    if (!openFault.empty()) {
        faults.push_back(openFault);
    }
    for (const TScenarioFault& f : contents.Faults) {
        faults.push_back(f.Message);
    }
    if (!listFault.empty()) {
        faults.push_back(listFault);
    }
    for (std::size_t i = 0; i < faults.size(); ++i) {
        FInfo += (i == 0 ? "" : ",") + Quoted(faults[i]);
    }
    FInfo += "],\"screens\":[";
    for (std::size_t i = 0; i < contents.Screens.size(); ++i) {
        FInfo += (i == 0 ? "" : ",") + ScreenJson(contents.Screens[i]);
    }
    FInfo += "],\"tiles\":[";
    // The tile banks are numbered from 1 up to FSprCount, and the same number indexes FBgFiles and
    // FBgSpr.
    for (int v = 1; v <= p.FSprCount(); ++v) {
        FInfo += (v == 1 ? "" : ",") + PictureJson("value", v, p.FBgFiles()[v], p.FBgSpr()[v]);
    }
    FInfo += "],\"types\":[";
    // With FESprCount 70, types 1 to 3 are listed (frames 1, 33 and 65); type 4 would start at
    // frame 97, so the loop ends there.
    for (int type = 1; type <= MaxTypes; ++type) {
        const int frame = (type - 1) * FramesPerType + 1;
        if (frame > p.FESprCount()) {
            break;
        }
        FInfo += (type == 1 ? "" : ",") + PictureJson("type", type, p.FESprFiles()[frame], p.FEnemySpr()[frame]);
    }
    FInfo += "]}";
}

std::vector<TScreenRecord> EditorSession::Decode(const std::string& scenario) const
{
    // Read back through the game's own reader, which takes a file.
    const std::string file = "/editor/" + tools::LevelFileName(FLevel, ".SF!");
    // The same /editor file is overwritten at every call. Only the first fault is thrown, as a
    // ToolError.
    tools::WriteFileBytes(file, scenario);
    TScenarioContents contents = ReadScenarioFile(file);
    if (!contents.Faults.empty()) {
        throw tools::ToolError(contents.Faults.front().Message);
    }
    return std::move(contents.Screens);
}

const std::vector<uint8_t>& EditorSession::Draw(const std::string& record, bool withHero)
{
    const std::vector<TScreenRecord> screens = Decode(record);
    // A record that decodes to no screen is drawn as a default screen.
    const TScreenRecord screen = screens.empty() ? TScreenRecord{} : screens.front();
    // Draw and Picture share FPixels, so the reference returned stays valid only until the next
    // call of either.
    ToRgba(RgbImageOf(tools::DrawLevelScreen(*FGame, screen, withHero)), FPixels);
    return FPixels;
}

const std::vector<uint8_t>& EditorSession::Picture(int kind, int index)
{
    TForm1Probe& p = FGame->P();
    const TSprite* sprite = nullptr;
    // These range checks match the lists in FInfo. An index outside them, or a sprite with no
    // pixels, yields an empty buffer, which ulvaren_editor_picture returns as null.
    if (kind == 0 && index >= 1 && index <= p.FSprCount()) {
        sprite = &p.FBgSpr()[index];
    } else if (kind == 1 && index >= 1 && index <= MaxTypes && (index - 1) * FramesPerType + 1 <= p.FESprCount()) {
        sprite = &p.FEnemySpr()[(index - 1) * FramesPerType + 1];
    }
    FPixels.clear();
    if (sprite == nullptr || sprite->W <= 0 || sprite->H <= 0) {
        return FPixels;
    }
    TBitmap picture(sprite->W, sprite->H);
    picture.Canvas().Brush.Color = PictureBox;
    picture.Canvas().FillRect(TRect{0, 0, sprite->W, sprite->H});
    p.BlitSprite(picture, 0, 0, *sprite);
    ToRgba(RgbImageOf(picture), FPixels);
    return FPixels;
}

std::string EditorSession::Source(const std::string& scenario) const
{
    const std::vector<TScreenRecord> screens = Decode(scenario);
    return tools::FormatLevelSource(screens, tools::LevelFileName(FLevel, ".SF!") + ": " +
                                                 std::to_string(screens.size()) + " screens");
}

// Static: building a source needs no session.
std::string EditorSession::Build(const std::string& source)
{
    return tools::EncodeScenario(tools::ParseLevelSource(source, "level.lvl"));
}

std::string EditorSession::Check(const std::string& scenario)
{
    // This level's scenario goes into the work folder, and the check runs on the whole folder.
    tools::WriteFileBytes(FWorkFolder + "/" + tools::LevelFileName(FLevel, ".SF!"), scenario);
    const std::vector<tools::Finding> findings = tools::CheckGameFolder(FWorkFolder);
    std::string out = "[";
    bool first = true;
    for (const tools::Finding& f : findings) {
        // Findings whose text begins with another level's file are dropped; those that name no
        // level file are kept. Text with no colon is taken whole.
        const int of = LevelOfFile(f.Text.substr(0, f.Text.find(':')));
        if (of != 0 && of != FLevel) {
            continue;
        }
        // The severity as the tool prints it ("error", "warning", ...).
        const std::string printed = tools::FormatFinding(f);
        out += std::string(first ? "" : ",") + "{\"severity\":" + Quoted(printed.substr(0, printed.find(':'))) +
               ",\"text\":" + Quoted(f.Text) + "}";
        first = false;
    }
    return out + "]";
}

std::string EditorSession::Entry(const std::string& scenario, int screen)
{
    // A negative screen number is taken as screen 0.
    std::vector<std::array<uint8_t, 80>> tiles;
    for (const TScreenRecord& record : Decode(scenario)) {
        tiles.push_back(record.Tiles);
    }
    const tools::HeroState entry = tools::EntryState(*FGame, tiles, static_cast<std::size_t>(std::max(screen, 0)));
    // Seventeen digits give back the very same speed.
    std::array<char, 32> speed{};
    // "%.17g" prints a double with enough digits that parsing the text gives back the same value.
    std::snprintf(speed.data(), speed.size(), "%.17g", entry.VelY);
    return "{\"y\":" + std::to_string(entry.Y) + ",\"jump\":" + (entry.Jump ? "1" : "0") +
           ",\"velY\":" + speed.data() + "}";
}

}  // namespace ulvaren::editor
