// SPDX-License-Identifier: MIT
// Gamepad controls as held keys.
#include "platform/PadKeys.h"

#include "platform/Types.h"

namespace ulvaren {

namespace {

constexpr uint16_t VkPause = 19;

}  // namespace

TPadMap DefaultPadMap()
{
    return {vk::Left, vk::Right, vk::Up, vk::Space, vk::Space, vk::Return, vk::Escape, VkPause, 0, 0, 0, 0, 0,
            vk::Left, vk::Right};
}

bool TPadKeys::KeyHeld(uint16_t key) const
{
    for (std::size_t i = 0; i < PadControlCount; ++i) {
        if (FHeld[i] && FMap[i] == key) {
            return true;
        }
    }
    return false;
}

// Two controls may stand for one key (X and B, d-pad and stick): the key goes
// down with the first of them and up with the last.
void TPadKeys::Set(TPadControl control, bool down, TKeyChanges& changes)
{
    const auto index = static_cast<std::size_t>(control);
    if (FHeld[index] == down) {
        return;
    }
    const uint16_t key = FMap[index];
    if (key == 0) {
        FHeld[index] = down;
        return;
    }
    const bool before = KeyHeld(key);
    FHeld[index] = down;
    if (KeyHeld(key) != before) {
        changes.Add(key, down);
    }
}

void TPadKeys::Use(int32_t pad, TKeyChanges& changes)
{
    if (pad != FActive) {
        changes = ReleaseAll();
        FActive = pad;
    }
}

TKeyChanges TPadKeys::Control(int32_t pad, TPadControl control, bool down)
{
    TKeyChanges changes;
    if (!down && pad != FActive) {
        return changes;  // a pad that does not act has nothing held
    }
    Use(pad, changes);
    Set(control, down, changes);
    return changes;
}

TKeyChanges TPadKeys::StickX(int32_t pad, int value)
{
    const bool left = value < -FDeadZone;
    const bool right = value > FDeadZone;
    TKeyChanges changes;
    if (!left && !right && pad != FActive) {
        return changes;  // resting sticks of other pads do not take over
    }
    Use(pad, changes);
    Set(TPadControl::StickLeft, left, changes);
    Set(TPadControl::StickRight, right, changes);
    return changes;
}

TKeyChanges TPadKeys::Removed(int32_t pad)
{
    if (pad != FActive) {
        return {};
    }
    TKeyChanges changes = ReleaseAll();
    FActive = NoPad;
    return changes;
}

TKeyChanges TPadKeys::ReleaseAll()
{
    TKeyChanges changes;
    for (std::size_t i = 0; i < PadControlCount; ++i) {
        Set(static_cast<TPadControl>(i), false, changes);
    }
    return changes;
}

}  // namespace ulvaren
