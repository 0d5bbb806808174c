// SPDX-License-Identifier: MIT
// Hearing a sound while it is made: the clip queued on SDL's default device.
#include "SoundCommands.h"

#include "ToolMain.h"

#include <SDL.h>

#include <string>

namespace ulvaren::tools {

void PlayClip(const TAudioClip& clip)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw ToolError(std::string("no sound: ") + SDL_GetError());
    }
    SDL_AudioSpec want{};
    want.freq = clip.Rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw ToolError("no sound device: " + why);
    }
    SDL_QueueAudio(device, clip.Samples.data(), static_cast<Uint32>(clip.Samples.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(device, 0);
    while (SDL_GetQueuedAudioSize(device) > 0) {
        SDL_Delay(20);
    }
    // The device's own buffer still holds the end of the sound.
    SDL_Delay(100);
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace ulvaren::tools
