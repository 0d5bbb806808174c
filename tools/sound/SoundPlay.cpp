// SPDX-License-Identifier: MIT
// Hearing a sound while it is made: the clip played through the desktop
// backend's own sound output, so it sounds as it will in the game.
#include "SoundCommands.h"

#include "ToolMain.h"
#include "platform/sdl/SdlAudio.h"

#include <chrono>
#include <thread>

namespace ulvaren::tools {

void PlayClip(const TAudioClip& clip)
{
    std::string reason;
    const std::unique_ptr<SdlAudio> audio = SdlAudio::Open(reason);
    if (!audio) {
        throw ToolError("no sound device: " + reason);
    }
    const auto length = std::chrono::milliseconds(static_cast<int64_t>(clip.Samples.size()) * 1000 / clip.Rate);
    audio->Load({clip});
    audio->Play(0, false);
    // The device's buffer still holds the end of the sound when the clip is
    // all handed over.
    std::this_thread::sleep_for(length + std::chrono::milliseconds(150));
}

}  // namespace ulvaren::tools
