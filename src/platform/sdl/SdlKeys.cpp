// SPDX-License-Identifier: MIT
// Key codes follow the symbol a key carries in the current layout, as the
// virtual-key codes they stand in for do: Z is 90 wherever the layout puts it.
#include "platform/sdl/SdlKeys.h"

#include <array>
#include <utility>

namespace ulvaren {

namespace {

// Keys that no range below covers, looked up one by one. The left and right Shift, Control and Alt
// keys share one code each, and all three Enter keys give vk::Return, so the game cannot tell the
// two sides or the keypad Enter apart.
constexpr std::array<std::pair<SDL_Keycode, uint16_t>, 51> NamedKeys{{
    {SDLK_BACKSPACE, 8},    {SDLK_TAB, 9},          {SDLK_RETURN, vk::Return}, {SDLK_RETURN2, vk::Return},
    {SDLK_KP_ENTER, vk::Return}, {SDLK_LSHIFT, vk::Shift}, {SDLK_RSHIFT, vk::Shift},
    {SDLK_LCTRL, vk::Control}, {SDLK_RCTRL, vk::Control}, {SDLK_LALT, vk::Menu}, {SDLK_RALT, vk::Menu},
    {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},    {SDLK_ESCAPE, vk::Escape}, {SDLK_SPACE, vk::Space},
    {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},    {SDLK_END, 35},         {SDLK_HOME, 36},
    {SDLK_LEFT, vk::Left},  {SDLK_UP, vk::Up},      {SDLK_RIGHT, vk::Right}, {SDLK_DOWN, vk::Down},
    {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},      {SDLK_DELETE, 46},      {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},        {SDLK_APPLICATION, 93}, {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},   {SDLK_KP_PERIOD, 110},  {SDLK_KP_DIVIDE, 111},  {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186},  {SDLK_EQUALS, 187},     {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},      {SDLK_PERIOD, 190},     {SDLK_SLASH, 191},      {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
    {SDLK_KP_0, 96},        {SDLK_KP_1, 97},        {SDLK_KP_2, 98},        {SDLK_KP_3, 99},
}};

// Keypad 4 to 9 take their code from their place here, 100 + index, so keypad 4 gives 100 and
// keypad 9 gives 105, after keypad 0 to 3 in the table above.
constexpr std::array<SDL_Keycode, 6> KeypadDigits4To9{SDLK_KP_4, SDLK_KP_5, SDLK_KP_6,
                                                      SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

}  // namespace

// Tries, in order, the symbol's letter, digit and function-key ranges, then the named table, then
// keypad 4 to 9, and last the key's physical letter position; the first match wins. For example,
// SDLK_c gives 'A' + 2 = 67 on any layout that puts c somewhere.
uint16_t VirtualKeyOf(const SDL_Keysym& key)
{
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return static_cast<uint16_t>('A' + (sym - SDLK_a));
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return static_cast<uint16_t>('0' + (sym - SDLK_0));
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return static_cast<uint16_t>(vk::F1 + (sym - SDLK_F1));
    }
    // F13 to F24 have their own range in SDL's symbols, apart from F1 to F12, so they are counted
    // on from vk::F1 + 12: F13 gives the code one past F12.
    if (sym >= SDLK_F13 && sym <= SDLK_F24) {
        return static_cast<uint16_t>(vk::F1 + 12 + (sym - SDLK_F13));
    }
    for (const auto& [keycode, code] : NamedKeys) {
        if (keycode == sym) {
            return code;
        }
    }
    for (std::size_t i = 0; i < KeypadDigits4To9.size(); ++i) {
        if (KeypadDigits4To9[i] == sym) {
            return static_cast<uint16_t>(100 + i);
        }
    }
    // A layout without Latin letters still has the keys where they would be.
    const SDL_Scancode scancode = key.scancode;
    // Only reached when the symbol matched nothing above, so on a Latin layout the symbol always
    // decides, never the key's position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<uint16_t>('A' + (scancode - SDL_SCANCODE_A));
    }
    return 0;
}

TShiftState ShiftStateOf(uint16_t modifiers)
{
    // Each flag is set by either the left or the right key, since KMOD_SHIFT, KMOD_CTRL and
    // KMOD_ALT each hold both sides; every other modifier bit is ignored.
    return TShiftState{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0};
}

}  // namespace ulvaren
