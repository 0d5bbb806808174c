// SPDX-License-Identifier: MIT
// The keyboard as the game knows it: SDL key events turned into Windows
// virtual-key codes and the modifier set.
#pragma once

#include "platform/Types.h"

#include <SDL.h>

#include <cstdint>

namespace ulvaren {

// The virtual-key code of a key, or 0 for a key that has none.
uint16_t VirtualKeyOf(const SDL_Keysym& key);
TShiftState ShiftStateOf(uint16_t modifiers);

}  // namespace ulvaren
