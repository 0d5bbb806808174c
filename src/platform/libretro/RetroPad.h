// SPDX-License-Identifier: MIT
// The frontend's RetroPad read as the keyboard it stands in for: each of its
// buttons that means something holds one of the game's keys, and the
// frontend is shown the same table as the core's input descriptors.
#pragma once

#include "platform/PadKeys.h"

#include <array>
#include <cstdint>

namespace ulvaren {

struct TRetroButton {
    unsigned Id;              // RETRO_DEVICE_ID_JOYPAD_*
    TPadControl Control;      // where it sits, as our pad code names it
    uint16_t Key;             // the key it holds
    const char* Description;  // what the frontend shows for it
};

// Every button the game listens to.
const std::array<TRetroButton, 8>& RetroButtons();

// The pad map those buttons make.
TPadMap RetroPadMap();

// The key events between the buttons held before and those held now, one
// bit per RETRO_DEVICE_ID_JOYPAD_* number.
class TRetroPad {
public:
    TKeyChanges Update(uint32_t held);

private:
    TPadKeys FKeys{RetroPadMap()};
};

}  // namespace ulvaren
