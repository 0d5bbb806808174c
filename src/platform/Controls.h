// SPDX-License-Identifier: MIT
// The player's controls: which keys and pad buttons stand for which action.
// A backend reads its keys as virtual-key codes and routes them through the
// key map; the game then receives the codes it has always known (the key
// bound to "jump" arrives as Up), so no rule depends on a binding. With the
// default controls every key reaches the game as it is, but for P, which
// pauses like the pause key.
#pragma once

#include "platform/PadKeys.h"
#include "platform/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ulvaren {

enum class TAction : uint8_t { Left, Right, Jump, Shoot, Start, Quit, Pause, Fullscreen, Screenshot };
constexpr std::size_t ActionCount = 9;

// The word for an action in the settings file: "left", "jump", "fullscreen"...
std::string_view ActionName(TAction action);

// What reaches the game for an action, or a code of the layer's own above
// 255, which the game never sees: the pause, and full screen (delivered as
// Alt+Enter).
constexpr uint16_t PauseCode = 0x101;
constexpr uint16_t FullscreenCode = 0x100;
uint16_t ActionCode(TAction action);

// A key, with Alt held or not: full screen is Alt+Return.
struct TKeyChord {
    uint16_t Key = 0;
    bool Alt = false;
    friend bool operator==(const TKeyChord&, const TKeyChord&) = default;
};

// Key names as the settings file and the help spell them: "Left", "Space",
// "F12", "A", "7", "Keypad4", "Alt+Return". Names are matched ignoring case.
std::optional<TKeyChord> KeyChordOf(std::string_view name);
std::string KeyChordName(TKeyChord chord);

// Pad control names: "a", "b", "x", "y", "start", "back", "guide",
// "dpad-left", "dpad-right", "dpad-up", "dpad-down", "left-shoulder",
// "right-shoulder". The left stick always walks.
std::optional<TPadControl> PadControlOf(std::string_view name);
std::string_view PadControlName(TPadControl control);

struct TControls {
    std::array<std::vector<TKeyChord>, ActionCount> Keys;
    std::array<std::vector<TPadControl>, ActionCount> Pad;
    int DeadZone = 8000;  // left-stick positions nearer the middle count as the middle

    [[nodiscard]] const std::vector<TKeyChord>& KeysOf(TAction action) const
    {
        return Keys[static_cast<std::size_t>(action)];
    }
    [[nodiscard]] const std::vector<TPadControl>& PadOf(TAction action) const
    {
        return Pad[static_cast<std::size_t>(action)];
    }
};

// The keys and buttons the game has always had, and P for pause.
TControls DefaultControls();

// The code a pad control stands for under controls; 0 for none.
TPadMap PadMapOf(const TControls& controls);

// Key events of the keyboard, routed through the bindings.
class TKeyMap {
public:
    explicit TKeyMap(const TControls& controls);

    // The code a key event stands for: a game key, PauseCode, FullscreenCode,
    // or 0 when the key is kept from the game. A key bound to nothing passes
    // as it is, unless it is one the game reads for an action, which then
    // comes from its bound keys alone.
    [[nodiscard]] uint16_t Route(uint16_t key, bool alt) const;

private:
    struct TEntry {
        TKeyChord Chord;
        uint16_t Code = 0;
    };
    std::vector<TEntry> FEntries;  // chords with Alt first: Alt+Return before Return
};

// The key event the form gets for a routed code that is not the pause: full
// screen arrives as the Alt+Enter the form has always known, and Enter
// without Alt, so that Alt+Enter is full screen only where it is bound so.
struct TFormKey {
    uint16_t Key = 0;
    TShiftState Shift;
};
TFormKey FormKeyOf(uint16_t code, TShiftState shift);

// What a routed key event does to the player's pause, the same in every
// windowed backend. While paused no key pressed reaches the form, but the
// quit key, which ends the pause and the game; releases always do, so a key
// let go meanwhile is not left held.
enum class TPauseStep : uint8_t {
    Pass,    // the form gets it
    Toggle,  // the pause control: paused or going on
    Hold,    // kept from the form
    Resume,  // the pause ends, and the form gets it
};
TPauseStep PauseStepOf(uint16_t code, bool down, bool repeat, bool paused);

// "Left or A", "Pause or P": the bound keys of an action for a player to read.
std::string KeysText(const TControls& controls, TAction action);

}  // namespace ulvaren
