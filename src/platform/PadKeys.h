// SPDX-License-Identifier: MIT
// A gamepad read as the keyboard it stands in for: its controls hold and let
// go of the same virtual keys, so the game needs nothing of its own for pads.
// Several pads may be plugged in; the last one used acts, and whatever the
// one before it still held is let go first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ulvaren {

// The controls that mean something, named by where they sit on the pad.
enum class TPadControl : uint8_t {
    DpadLeft,
    DpadRight,
    South,  // A
    West,   // X
    East,   // B
    Start,
    Back,
    Guide,
    North,  // Y
    DpadUp,
    DpadDown,
    LeftShoulder,
    RightShoulder,
    StickLeft,   // the left stick pushed past its dead zone
    StickRight,
};
constexpr std::size_t PadControlCount = 15;

// The key each control stands for, 0 for none.
using TPadMap = std::array<uint16_t, PadControlCount>;

// The pad as it has always been: the d-pad and the stick walk, A jumps, X and
// B shoot, Start is Enter, Back is Escape, Guide is the pause key (19).
TPadMap DefaultPadMap();

struct TKeyChange {
    uint16_t Key = 0;
    bool Down = false;
};

// The key events a pad event comes to, in order; few enough to keep in place.
class TKeyChanges {
public:
    static constexpr std::size_t Capacity = PadControlCount + 2;
    [[nodiscard]] std::size_t Count() const { return FCount; }
    [[nodiscard]] const TKeyChange& operator[](std::size_t i) const { return FChanges[i]; }
    void Add(uint16_t key, bool down)
    {
        if (FCount < Capacity) {
            FChanges[FCount++] = {key, down};
        }
    }

private:
    std::array<TKeyChange, Capacity> FChanges{};
    std::size_t FCount = 0;
};

class TPadKeys {
public:
    static constexpr int DefaultDeadZone = 8000;

    // Stick positions nearer the middle than deadZone count as the middle.
    explicit TPadKeys(const TPadMap& map = DefaultPadMap(), int deadZone = DefaultDeadZone)
        : FMap(map), FDeadZone(deadZone)
    {
    }

    // A control of pad was pressed or let go.
    TKeyChanges Control(int32_t pad, TPadControl control, bool down);
    // The left stick of pad moved across, from -32768 (left) to 32767.
    TKeyChanges StickX(int32_t pad, int value);
    // The pad was unplugged.
    TKeyChanges Removed(int32_t pad);
    // Lets go of everything held, as the keyboard does when the window loses
    // the focus.
    TKeyChanges ReleaseAll();

private:
    void Set(TPadControl control, bool down, TKeyChanges& changes);
    [[nodiscard]] bool KeyHeld(uint16_t key) const;
    // Makes pad the one that acts when it is being used.
    void Use(int32_t pad, TKeyChanges& changes);

    static constexpr int32_t NoPad = -1;
    TPadMap FMap;
    int FDeadZone;
    int32_t FActive = NoPad;
    std::array<bool, PadControlCount> FHeld{};
};

}  // namespace ulvaren
