// SPDX-License-Identifier: MIT
// The RetroPad's buttons as the game's keys.
#include "platform/libretro/RetroPad.h"

#include "platform/Types.h"

#include <libretro.h>

namespace ulvaren {

const std::array<TRetroButton, 8>& RetroButtons()
{
    // B and A both jump, so that either thumb position the player is used
    // to works; Y shoots. Up jumps as the arrow key does.
    static constexpr std::array<TRetroButton, 8> buttons{{
        {RETRO_DEVICE_ID_JOYPAD_LEFT, TPadControl::DpadLeft, vk::Left, "Walk left"},
        {RETRO_DEVICE_ID_JOYPAD_RIGHT, TPadControl::DpadRight, vk::Right, "Walk right"},
        {RETRO_DEVICE_ID_JOYPAD_UP, TPadControl::DpadUp, vk::Up, "Jump"},
        {RETRO_DEVICE_ID_JOYPAD_B, TPadControl::South, vk::Up, "Jump"},
        {RETRO_DEVICE_ID_JOYPAD_A, TPadControl::East, vk::Up, "Jump"},
        {RETRO_DEVICE_ID_JOYPAD_Y, TPadControl::West, vk::Space, "Shoot / start"},
        {RETRO_DEVICE_ID_JOYPAD_START, TPadControl::Start, vk::Return, "Start"},
        {RETRO_DEVICE_ID_JOYPAD_SELECT, TPadControl::Back, vk::Escape, "Quit"},
    }};
    return buttons;
}

TPadMap RetroPadMap()
{
    TPadMap map{};
    for (const TRetroButton& button : RetroButtons()) {
        map[static_cast<std::size_t>(button.Control)] = button.Key;
    }
    return map;
}

TKeyChanges TRetroPad::Update(uint32_t held)
{
    TKeyChanges all;
    for (const TRetroButton& button : RetroButtons()) {
        const TKeyChanges one = FKeys.Control(0, button.Control, ((held >> button.Id) & 1U) != 0);
        for (std::size_t i = 0; i < one.Count(); ++i) {
            all.Add(one[i].Key, one[i].Down);
        }
    }
    return all;
}

}  // namespace ulvaren
