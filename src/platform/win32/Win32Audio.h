// SPDX-License-Identifier: MIT
// The Windows backend's sound: the system's wave output, fed by the sound
// thread from our mixer. This header shows nothing of the system's headers.
#pragma once

#include "platform/Audio.h"

#include <memory>
#include <string>

namespace ulvaren {

// Opens the default output; null with why in reason when there is none or
// it refuses, and the game goes on silent.
std::unique_ptr<IAudio> OpenWin32Audio(std::string& reason);

}  // namespace ulvaren
