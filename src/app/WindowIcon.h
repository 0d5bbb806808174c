// SPDX-License-Identifier: MIT
// The window's icon: the game's own icon sprite, in the game folder's sprite
// folder, in the palette every picture is drawn with.
#pragma once

#include "platform/WindowIcon.h"

#include <string>

namespace ulvaren {

// The icon read from the sprite file at fileName; empty when there is none
// or it cannot be read, as the window then keeps the system's own.
TWindowIcon LoadWindowIcon(const std::string& fileName);

}  // namespace ulvaren
