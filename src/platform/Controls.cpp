// SPDX-License-Identifier: MIT
// Key and pad-control names, the default controls and the key map.
#include "platform/Controls.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ulvaren {

namespace {

constexpr uint16_t VkPause = 19;
// F12 is reached from F1, as the function-key codes are consecutive.
constexpr uint16_t VkF12 = vk::F1 + 11;

// Indexed by the value of TAction, so the order must follow the enum.
constexpr std::array<std::string_view, ActionCount> ActionNames{
    "left", "right", "jump", "shoot", "start", "quit", "pause", "fullscreen", "screenshot"};

// Same order as ActionNames: the code the game receives for each action. Jump arrives as Up and
// Shoot as Space.
constexpr std::array<uint16_t, ActionCount> ActionCodes{
    vk::Left, vk::Right, vk::Up, vk::Space, vk::Return, vk::Escape, PauseCode, FullscreenCode, VkF12};

// Named keys other than letters, digits and function keys, first name the
// one written back.
constexpr std::array<std::pair<std::string_view, uint16_t>, 46> KeyNames{{
    {"Backspace", 8},     {"Tab", 9},           {"Return", vk::Return}, {"Enter", vk::Return},
    {"Shift", vk::Shift}, {"Control", vk::Control}, {"Ctrl", vk::Control}, {"Alt", vk::Menu},
    {"Pause", VkPause},   {"CapsLock", 20},     {"Escape", vk::Escape}, {"Esc", vk::Escape},
    {"Space", vk::Space}, {"PageUp", 33},       {"PageDown", 34},      {"End", 35},
    {"Home", 36},         {"Left", vk::Left},   {"Up", vk::Up},        {"Right", vk::Right},
    {"Down", vk::Down},   {"PrintScreen", 44},  {"Insert", 45},        {"Delete", 46},
    {"KeypadMultiply", 106}, {"KeypadPlus", 107}, {"KeypadMinus", 109}, {"KeypadPeriod", 110},
    {"KeypadDivide", 111}, {"NumLock", 144},    {"ScrollLock", 145},   {"Semicolon", 186},
    {"Equals", 187},      {"Comma", 188},       {"Minus", 189},        {"Period", 190},
    {"Slash", 191},       {"Backquote", 192},   {"LeftBracket", 219},  {"Backslash", 220},
    {"RightBracket", 221}, {"Quote", 222},      {"Menu", 93},          {"LeftWindows", 91},
    {"RightWindows", 92}, {"Clear", 12},
}};

// Indexed by the value of TPadControl. The two stick names are only written back; PadControlOf
// does not accept them.
constexpr std::array<std::string_view, PadControlCount> PadNames{
    "dpad-left", "dpad-right", "a", "x", "b", "start", "back", "guide", "y",
    "dpad-up", "dpad-down", "left-shoulder", "right-shoulder", "left-stick-left", "left-stick-right"};

bool SameName(std::string_view a, std::string_view b)
{
    // Case is folded per byte with tolower, after a cast to unsigned char, since a negative char
    // passed to tolower is undefined behaviour.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<int> SmallNumber(std::string_view text)
{
    // Only one or two decimal digits are accepted, so the result lies in 0 to 99: "7" gives 7 and
    // "12" gives 12, while "123" and "1a" give nothing.
    if (text.empty() || text.size() > 2) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<uint16_t> KeyOf(std::string_view name)
{
    // A single letter or digit is its own code, in upper case: "a" gives 'A'.
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return c;
        }
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        // "F12" gives F1 + 11. "F0" and "F25" are rejected here and fall through to the named
        // keys.
        if (const std::optional<int> n = SmallNumber(name.substr(1)); n && *n >= 1 && *n <= 24) {
            return static_cast<uint16_t>(vk::F1 + *n - 1);
        }
    }
    constexpr std::string_view keypad = "Keypad";
    // Only "Keypad" followed by exactly one digit reaches this point: "keypad4" gives 96 + 4 =
    // 100. "KeypadPlus" fails the length test and is found in the table instead.
    if (name.size() == keypad.size() + 1 && SameName(name.substr(0, keypad.size()), keypad)) {
        if (const std::optional<int> n = SmallNumber(name.substr(keypad.size()))) {
            return static_cast<uint16_t>(96 + *n);
        }
    }
    // The table is searched in order, so every alias is accepted as a name.
    for (const auto& [known, code] : KeyNames) {
        if (SameName(name, known)) {
            return code;
        }
    }
    return std::nullopt;
}

// Reverses KeyOf. The first table entry with a matching code gives the name, so Return is written
// rather than Enter, and Escape rather than Esc.
std::string KeyName(uint16_t key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string(1, static_cast<char>(key));
    }
    if (key >= vk::F1 && key < vk::F1 + 24) {
        // Written so that GCC 12 at -O3 sees no overlapping copy.
        std::string name = std::to_string(key - vk::F1 + 1);
        name.insert(name.begin(), 'F');
        return name;
    }
    if (key >= 96 && key <= 105) {
        return "Keypad" + std::to_string(key - 96);
    }
    for (const auto& [known, code] : KeyNames) {
        if (code == key) {
            return std::string(known);
        }
    }
    // A code with no name is written as "Key" and its decimal number, for example "Key250".
    return "Key" + std::to_string(key);
}

}  // namespace

std::string_view ActionName(TAction action)
{
    return ActionNames[static_cast<std::size_t>(action)];
}

uint16_t ActionCode(TAction action)
{
    return ActionCodes[static_cast<std::size_t>(action)];
}

std::optional<TKeyChord> KeyChordOf(std::string_view name)
{
    constexpr std::string_view alt = "Alt+";
    TKeyChord chord;
    // The prefix counts only when something follows it. "alt+f4" gives F4 with Alt held, while
    // "Alt" alone is the Alt key itself.
    if (name.size() > alt.size() && SameName(name.substr(0, alt.size()), alt)) {
        chord.Alt = true;
        name.remove_prefix(alt.size());
    }
    const std::optional<uint16_t> key = KeyOf(name);
    if (!key) {
        return std::nullopt;
    }
    chord.Key = *key;
    return chord;
}

std::string KeyChordName(TKeyChord chord)
{
    return (chord.Alt ? "Alt+" : "") + KeyName(chord.Key);
}

std::optional<TPadControl> PadControlOf(std::string_view name)
{
    // The stick is not bound: it always walks.
    for (std::size_t i = 0; i < static_cast<std::size_t>(TPadControl::StickLeft); ++i) {
        if (SameName(name, PadNames[i])) {
            return static_cast<TPadControl>(i);
        }
    }
    return std::nullopt;
}

std::string_view PadControlName(TPadControl control)
{
    return PadNames[static_cast<std::size_t>(control)];
}

TControls DefaultControls()
{
    TControls controls;
    // Replaces both binding lists of an action. {vk::Return, true} is Return with Alt held, and
    // Pause gets two keys.
    const auto set = [&controls](TAction action, std::vector<TKeyChord> keys, std::vector<TPadControl> pad) {
        controls.Keys[static_cast<std::size_t>(action)] = std::move(keys);
        controls.Pad[static_cast<std::size_t>(action)] = std::move(pad);
    };
    set(TAction::Left, {{vk::Left}}, {TPadControl::DpadLeft});
    set(TAction::Right, {{vk::Right}}, {TPadControl::DpadRight});
    set(TAction::Jump, {{vk::Up}}, {TPadControl::South});
    set(TAction::Shoot, {{vk::Space}}, {TPadControl::West, TPadControl::East});
    set(TAction::Start, {{vk::Return}}, {TPadControl::Start});
    set(TAction::Quit, {{vk::Escape}}, {TPadControl::Back});
    set(TAction::Pause, {{VkPause}, {'P'}}, {TPadControl::Guide});
    set(TAction::Fullscreen, {{vk::Return, true}}, {});
    set(TAction::Screenshot, {{VkF12}}, {});
    return controls;
}

TPadMap PadMapOf(const TControls& controls)
{
    TPadMap map{};
    // The first action a control is bound to has it.
    for (std::size_t a = ActionCount; a-- > 0;) {
        for (const TPadControl control : controls.Pad[a]) {
            // The pause from a pad is the pause key, as the layer has always
            // taken it.
            const auto action = static_cast<TAction>(a);
            map[static_cast<std::size_t>(control)] = action == TAction::Pause ? VkPause : ActionCode(action);
        }
    }
    // The stick is set after the bindings and overrides any of them.
    map[static_cast<std::size_t>(TPadControl::StickLeft)] = vk::Left;
    map[static_cast<std::size_t>(TPadControl::StickRight)] = vk::Right;
    return map;
}

TKeyMap::TKeyMap(const TControls& controls)
{
    // Chords with Alt first, so that Alt+key finds its own binding before the
    // plain key's; two passes keep each group in the order of the actions.
    for (const bool alt : {true, false}) {
        for (std::size_t a = 0; a < ActionCount; ++a) {
            for (const TKeyChord chord : controls.Keys[a]) {
                if (chord.Alt == alt) {
                    FEntries.push_back({chord, ActionCode(static_cast<TAction>(a))});
                }
            }
        }
    }
}

uint16_t TKeyMap::Route(uint16_t key, bool alt) const
{
    // The first matching entry wins. A chord with Alt matches only while Alt is held, but a plain
    // chord matches with or without it. So Alt+Return routes to full screen when that is bound,
    // and otherwise to whatever plain Return is bound to.
    for (const TEntry& entry : FEntries) {
        if (entry.Chord.Key == key && (alt || !entry.Chord.Alt)) {
            return entry.Code;
        }
    }
    // A key bound to nothing still reaches the game, unless the game reads that code for an
    // action. If Jump is bound to W alone, pressing Up gives 0, so jumping comes only from W.
    const bool actionKey = std::find(ActionCodes.begin(), ActionCodes.end(), key) != ActionCodes.end();
    return actionKey ? 0 : key;
}

TFormKey FormKeyOf(uint16_t code, TShiftState shift)
{
    // Full screen becomes Return with Alt set. A plain Return has Alt cleared, so an Alt+Return
    // routed to another action is not read as full screen.
    if (code == FullscreenCode) {
        shift.Alt = true;
        return {vk::Return, shift};
    }
    if (code == vk::Return) {
        shift.Alt = false;
    }
    return {code, shift};
}

TPauseStep PauseStepOf(uint16_t code, bool down, bool repeat, bool paused)
{
    if (code == PauseCode) {
        // Only the first press of the pause control toggles; its repeats and its release are held
        // back.
        return down && !repeat ? TPauseStep::Toggle : TPauseStep::Hold;
    }
    if (!paused || !down) {
        return TPauseStep::Pass;
    }
    // While paused, pressing the quit key resumes and passes on, and any other press is held.
    // Paused with Escape pressed under the default controls gives Resume.
    return code == ActionCode(TAction::Quit) ? TPauseStep::Resume : TPauseStep::Hold;
}

std::string KeysText(const TControls& controls, TAction action)
{
    std::string text;
    const std::vector<TKeyChord>& keys = controls.KeysOf(action);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The first key has no separator, the last one " or ", and the others ", ", so three keys
        // read "A, B or C". No bound keys give an empty string.
        text += (i == 0 ? "" : (i + 1 == keys.size() ? " or " : ", ")) + KeyChordName(keys[i]);
    }
    return text;
}

}  // namespace ulvaren
