// Browser key events reach the game with the codes the desktop gives them.
#include "platform/web/WebKeys.h"

#include <gtest/gtest.h>

namespace ulvaren {
namespace {

TEST(WebKeys, BrowserKeysMapToTheDesktopsCodes)
{
    struct Case {
        const char* Key;
        const char* Code;
        uint16_t Expected;
    };
    const Case cases[] = {
        {"Enter", "Enter", 13},        {"Enter", "NumpadEnter", 13}, {"Escape", "Escape", 27},
        {" ", "Space", 32},            {"ArrowLeft", "ArrowLeft", 37}, {"ArrowUp", "ArrowUp", 38},
        {"ArrowRight", "ArrowRight", 39}, {"ArrowDown", "ArrowDown", 40}, {"z", "KeyZ", 90},
        {"Z", "KeyZ", 90},             // with Shift held
        {"z", "KeyY", 90},             // a German layout: the symbol counts
        {"\xd1\x8f", "KeyZ", 90},      // no Latin letter: the key's place counts
        {"Alt", "AltLeft", 18},        {"AltGraph", "AltRight", 18}, {"Shift", "ShiftRight", 16},
        {"Control", "ControlLeft", 17}, {"!", "Digit1", '1'},       {"0", "Numpad0", 96},
        {"9", "Numpad9", 105},         {"F4", "F4", 115},           {"F24", "F24", 135},
        {";", "Semicolon", 186},       {"Dead", "BracketLeft", 219}, {"Unidentified", "", 0},
        {"F25", "F25", 0},             {"", "Digit10", 0},          {"AudioVolumeUp", "AudioVolumeUp", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyOfWeb(c.Key, c.Code), c.Expected) << c.Key << " / " << c.Code;
    }
}

}  // namespace
}  // namespace ulvaren
