// The browser names keys by text; the table gives each name its code.
#include "platform/web/WebKeys.h"

#include "platform/Types.h"

#include <array>
#include <utility>

namespace ulvaren {

namespace {

// This table is searched only by the browser's code string, in order, and the first match wins.
// Several names share a code: both Enter keys, left and right Shift, Control, Alt and Meta.
constexpr std::array<std::pair<std::string_view, uint16_t>, 52> NamedCodes{{
    {"Backspace", 8},      {"Tab", 9},             {"Enter", vk::Return},    {"NumpadEnter", vk::Return},
    {"ShiftLeft", vk::Shift}, {"ShiftRight", vk::Shift}, {"ControlLeft", vk::Control},
    {"ControlRight", vk::Control}, {"AltLeft", vk::Menu}, {"AltRight", vk::Menu}, {"Pause", 19},
    {"CapsLock", 20},      {"Escape", vk::Escape}, {"Space", vk::Space},     {"PageUp", 33},
    {"PageDown", 34},      {"End", 35},            {"Home", 36},             {"ArrowLeft", vk::Left},
    {"ArrowUp", vk::Up},   {"ArrowRight", vk::Right}, {"ArrowDown", vk::Down}, {"PrintScreen", 44},
    {"Insert", 45},        {"Delete", 46},         {"MetaLeft", 91},         {"MetaRight", 92},
    {"ContextMenu", 93},   {"NumpadMultiply", 106}, {"NumpadAdd", 107},      {"NumpadSubtract", 109},
    {"NumpadDecimal", 110}, {"NumpadDivide", 111}, {"NumLock", 144},         {"ScrollLock", 145},
    {"Semicolon", 186},    {"Equal", 187},         {"Comma", 188},           {"Minus", 189},
    {"Period", 190},       {"Slash", 191},         {"Backquote", 192},       {"BracketLeft", 219},
    {"Backslash", 220},    {"BracketRight", 221},  {"Quote", 222},           {"IntlBackslash", 226},
    {"OSLeft", 91},        {"OSRight", 92},        {"Numpad5", 101},         {"Numpad0", 96},
    {"Numpad1", 97},
}};

// "Prefix" followed by a run of decimal digits: the number, or -1.
int NumberAfter(std::string_view text, std::string_view prefix)
{
    // At least one character must follow the prefix, so "F" on its own gives -1.
    if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix) {
        return -1;
    }
    int number = 0;
    for (const char c : text.substr(prefix.size())) {
        // The check runs before each new digit, which caps the result at three digits. For "F12"
        // the steps give 1, then 12. For "F1000" the steps give 1, 10 and 100, and the last '0'
        // finds 100 > 99 and returns -1.
        if (c < '0' || c > '9' || number > 99) {
            return -1;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

uint16_t VirtualKeyOfWeb(std::string_view key, std::string_view code)
{
    // A letter is taken from the layout first. With key "q" on the key whose code is "KeyA", the
    // result is 'Q'.
    if (key.size() == 1) {
        const char c = key.front();
        if (c >= 'a' && c <= 'z') {
            return static_cast<uint16_t>('A' + (c - 'a'));
        }
        if (c >= 'A' && c <= 'Z') {
            return static_cast<uint16_t>(c);
        }
    }
    // Otherwise the key's place decides, for example "KeyA" gives 'A'. This covers layouts whose
    // key text is not a Latin letter.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<uint16_t>(code[3]);
    }
    if (const int digit = NumberAfter(code, "Digit"); digit >= 0 && digit <= 9) {
        return static_cast<uint16_t>('0' + digit);
    }
    if (const int pad = NumberAfter(code, "Numpad"); pad >= 0 && pad <= 9) {
        // Numpad0 to Numpad9 give 96 to 105. "NumpadEnter" gives -1 here, because 'E' is not a
        // digit, and is found in the table instead.
        return static_cast<uint16_t>(96 + pad);
    }
    // F1 to F24 count up from vk::F1. "F25" fails this range check, is not in the table either,
    // and ends at 0.
    if (const int function = NumberAfter(code, "F"); function >= 1 && function <= 24) {
        return static_cast<uint16_t>(vk::F1 + function - 1);
    }
    for (const auto& [name, value] : NamedCodes) {
        if (name == code) {
            return value;
        }
    }
    // OnKey passes events with code 0 on to the browser untouched.
    return 0;
}

}  // namespace ulvaren
