// SPDX-License-Identifier: MIT
// The controls: default keys reach the game as they are, a rebound action's
// key arrives as the code the game knows and its old key no longer does, key
// and button names, the overlay drawn on a copy of the picture, and where a
// resized window puts the picture.
#include "platform/Bitmap.h"
#include "platform/Controls.h"
#include "platform/Overlay.h"
#include "platform/WindowFit.h"

#include <gtest/gtest.h>

namespace ulvaren {
namespace {

constexpr uint16_t VkPause = 19;

TEST(KeyMap, DefaultControlsPassEveryKeyAsItIsButThePauseKeys)
{
    const TKeyMap keys(DefaultControls());
    for (uint16_t key = 1; key < 256; ++key) {
        const bool pause = key == VkPause || key == 'P';
        EXPECT_EQ(keys.Route(key, false), pause ? PauseCode : key) << key;
        const bool fullscreen = key == vk::Return;
        EXPECT_EQ(keys.Route(key, true), pause ? PauseCode : (fullscreen ? FullscreenCode : key)) << key;
    }
}

TEST(KeyMap, AReboundKeyArrivesAsTheGamesCodeAndTheOldKeyNoLonger)
{
    TControls controls = DefaultControls();
    controls.Keys[static_cast<std::size_t>(TAction::Jump)] = {{'W'}};
    controls.Keys[static_cast<std::size_t>(TAction::Fullscreen)] = {{vk::F1 + 10}};
    controls.Keys[static_cast<std::size_t>(TAction::Pause)] = {{'P'}};
    const TKeyMap keys(controls);
    EXPECT_EQ(keys.Route('W', false), vk::Up);
    EXPECT_EQ(keys.Route(vk::Up, false), 0);
    EXPECT_EQ(keys.Route(vk::F1 + 10, false), FullscreenCode);
    // Alt+Return is now the start key with Alt held; the pause key a key of no use.
    EXPECT_EQ(keys.Route(vk::Return, true), vk::Return);
    EXPECT_EQ(keys.Route(VkPause, false), VkPause);

    controls.Keys[static_cast<std::size_t>(TAction::Jump)] = {{'W'}, {vk::Up}};
    EXPECT_EQ(TKeyMap(controls).Route(vk::Up, false), vk::Up);
}

// What every windowed backend makes of a routed key event: full screen as
// Alt+Enter, Enter without Alt, and the pause holding back what is pressed
// while it lasts, but for the quit key, which ends it and the game.
TEST(KeyMap, RoutedKeysReachTheFormOrThePause)
{
    const TFormKey fullscreen = FormKeyOf(FullscreenCode, TShiftState{});
    EXPECT_EQ(fullscreen.Key, vk::Return);
    EXPECT_TRUE(fullscreen.Shift.Alt);
    const TFormKey start = FormKeyOf(vk::Return, TShiftState{true, false, true});
    EXPECT_EQ(start.Key, vk::Return);
    EXPECT_FALSE(start.Shift.Alt);
    EXPECT_TRUE(start.Shift.Shift);
    EXPECT_TRUE(FormKeyOf(vk::Left, TShiftState{false, false, true}).Shift.Alt);

    struct TCase {
        uint16_t Code;
        bool Down;
        bool Repeat;
        bool Paused;
        TPauseStep Step;
    };
    const TCase cases[] = {
        {PauseCode, true, false, false, TPauseStep::Toggle}, {PauseCode, true, false, true, TPauseStep::Toggle},
        {PauseCode, true, true, false, TPauseStep::Hold},    {PauseCode, false, false, true, TPauseStep::Hold},
        {vk::Left, true, false, false, TPauseStep::Pass},    {vk::Left, true, false, true, TPauseStep::Hold},
        {vk::Left, false, false, true, TPauseStep::Pass},    {vk::Escape, true, false, true, TPauseStep::Resume},
        {FullscreenCode, true, false, true, TPauseStep::Hold},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(PauseStepOf(c.Code, c.Down, c.Repeat, c.Paused), c.Step)
            << c.Code << (c.Down ? " down" : " up") << (c.Repeat ? " repeated" : "") << (c.Paused ? " paused" : "");
    }
}

TEST(KeyNames, NamesAndKeysGoBothWays)
{
    const std::pair<std::string_view, TKeyChord> cases[] = {
        {"A", {'A'}},           {"z", {'Z'}},         {"7", {'7'}},           {"F1", {vk::F1}},
        {"f24", {vk::F1 + 23}}, {"Space", {vk::Space}}, {"return", {vk::Return}}, {"Enter", {vk::Return}},
        {"Keypad4", {100}},     {"Pause", {VkPause}}, {"Alt+Return", {vk::Return, true}},
        {"Control", {vk::Control}}, {"Comma", {188}},
    };
    for (const auto& [name, chord] : cases) {
        EXPECT_EQ(KeyChordOf(name), chord) << name;
        EXPECT_EQ(KeyChordOf(KeyChordName(chord)), chord) << name;
    }
    for (const std::string_view bad : {"", "F0", "F25", "Spce", "AB", "Alt+", "Keypad10", "Alt+Alt+A", "Ä"}) {
        EXPECT_FALSE(KeyChordOf(bad)) << bad;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(TPadControl::StickLeft); ++i) {
        const auto control = static_cast<TPadControl>(i);
        EXPECT_EQ(PadControlOf(PadControlName(control)), control);
    }
    EXPECT_FALSE(PadControlOf("left-stick-left")) << "the stick always walks";
    EXPECT_EQ(KeysText(DefaultControls(), TAction::Pause), "Pause or P");
}

TEST(Controls, PadButtonsFollowTheirBindings)
{
    // The README's gamepad column: the d-pad and the stick walk, A jumps, X
    // and B shoot, Start starts, Back quits, Guide pauses as the pause key.
    const TPadMap defaults{vk::Left, vk::Right, vk::Up, vk::Space, vk::Space, vk::Return, vk::Escape, VkPause, 0, 0,
                           0,        0,         0,      vk::Left,  vk::Right};
    EXPECT_EQ(PadMapOf(DefaultControls()), defaults);
    EXPECT_EQ(DefaultPadMap(), defaults);
    TControls controls = DefaultControls();
    controls.Pad[static_cast<std::size_t>(TAction::Jump)] = {TPadControl::North};
    controls.Pad[static_cast<std::size_t>(TAction::Fullscreen)] = {TPadControl::South};
    const TPadMap map = PadMapOf(controls);
    EXPECT_EQ(map[static_cast<std::size_t>(TPadControl::North)], vk::Up);
    EXPECT_EQ(map[static_cast<std::size_t>(TPadControl::South)], FullscreenCode);
    EXPECT_EQ(map[static_cast<std::size_t>(TPadControl::StickLeft)], vk::Left);
}

TEST(Overlay, DimsThePictureAndWritesItsText)
{
    const std::unique_ptr<ITextRenderer> text = CreateTextRenderer();
    TBitmap picture(320, 200, text.get());
    picture.Canvas().Brush.Color = RGBColor(90, 150, 240);
    picture.Canvas().FillRect({0, 0, 320, 200});
    DrawOverlay(picture, TOverlay{true, "Paused", "Pause or P to go on, Escape to quit"});
    int white = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint8_t* p = picture.ScanLine(y) + 3 * x;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                ++white;
            }
        }
    }
    EXPECT_GT(white, 100) << "no text";
    const uint8_t* corner = picture.ScanLine(0);
    EXPECT_EQ(corner[0], 240 / 3);
    EXPECT_EQ(corner[2], 90 / 3);
}

TEST(FitPicture, AResizedWindowKeepsThePicturesShape)
{
    struct Case {
        int W, H, Scale;
        bool Integer;
        TRect Expected;
    };
    const Case cases[] = {
        {640, 400, 2, false, {0, 0, 640, 400}},     {1000, 400, 2, false, {180, 0, 820, 400}},
        {640, 1000, 2, false, {0, 300, 640, 700}},  {1000, 700, 2, true, {20, 50, 980, 650}},
        {300, 300, 2, true, {0, 56, 300, 243}},     {321, 200, 3, false, {0, 0, 321, 200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitPicture(c.W, c.H, 320 * c.Scale, 200 * c.Scale, c.Scale, c.Integer), c.Expected)
            << c.W << "x" << c.H;
    }
}

}  // namespace
}  // namespace ulvaren
