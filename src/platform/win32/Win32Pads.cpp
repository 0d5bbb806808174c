// SPDX-License-Identifier: MIT
// XInput pads read as the keys they stand for, through the backend-free pad
// code the desktop uses. XInput tells states, not events: each read is
// compared with the one before.
#include "platform/win32/Win32HostImpl.h"

#include <xinput.h>

namespace ulvaren {

namespace {

struct ButtonControl {
    WORD Button;
    TPadControl Control;
};

// XInput does not tell the Guide button; the pause key is the keyboard's.
constexpr std::array<ButtonControl, 12> Buttons{{
    {XINPUT_GAMEPAD_DPAD_LEFT, TPadControl::DpadLeft},
    {XINPUT_GAMEPAD_DPAD_RIGHT, TPadControl::DpadRight},
    {XINPUT_GAMEPAD_A, TPadControl::South},
    {XINPUT_GAMEPAD_X, TPadControl::West},
    {XINPUT_GAMEPAD_B, TPadControl::East},
    {XINPUT_GAMEPAD_START, TPadControl::Start},
    {XINPUT_GAMEPAD_BACK, TPadControl::Back},
    {XINPUT_GAMEPAD_Y, TPadControl::North},
    {XINPUT_GAMEPAD_DPAD_UP, TPadControl::DpadUp},
    {XINPUT_GAMEPAD_DPAD_DOWN, TPadControl::DpadDown},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, TPadControl::LeftShoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, TPadControl::RightShoulder},
}};

constexpr int64_t EmptySlotRetryUs = 1000000;

}  // namespace

bool Win32Pads::AnyConnected() const
{
    for (const Slot& slot : FSlots) {
        if (slot.Connected) {
            return true;
        }
    }
    return false;
}

void Win32Pads::Poll(int64_t nowUs, const Deliver& deliver)
{
    for (int pad = 0; pad < Slots; ++pad) {
        Read(pad, nowUs, deliver);
    }
}

void Win32Pads::Read(int pad, int64_t nowUs, const Deliver& deliver)
{
    Slot& slot = FSlots[static_cast<std::size_t>(pad)];
    if (!slot.Connected && nowUs < slot.RetryUs) {
        return;
    }
    XINPUT_STATE state{};
    if (XInputGetState(static_cast<DWORD>(pad), &state) != ERROR_SUCCESS) {
        if (slot.Connected) {
            deliver(FKeys.Removed(pad));
        }
        slot = Slot{};
        slot.RetryUs = nowUs + EmptySlotRetryUs;
        return;
    }
    slot.Connected = true;
    const WORD buttons = state.Gamepad.wButtons;
    for (const ButtonControl& b : Buttons) {
        const bool now = (buttons & b.Button) != 0;
        if (now != ((slot.Buttons & b.Button) != 0)) {
            deliver(FKeys.Control(pad, b.Control, now));
        }
    }
    slot.Buttons = buttons;
    if (state.Gamepad.sThumbLX != slot.StickX) {
        slot.StickX = state.Gamepad.sThumbLX;
        deliver(FKeys.StickX(pad, slot.StickX));
    }
}

}  // namespace ulvaren
