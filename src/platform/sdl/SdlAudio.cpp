// SPDX-License-Identifier: MIT
// SDL's audio device with our mixer behind its callback. The game's thread
// only flips a channel under the device's lock; all the adding up happens on
// SDL's thread, a buffer at a time.
#include "platform/sdl/SdlAudio.h"

#include "platform/AudioMixer.h"

#include <SDL.h>

#include <span>

namespace ulvaren {

namespace {

// The clips' rate; SDL converts when the device wants another.
constexpr int Rate = SoundRate;
// 512 samples are 23 ms: a sound starts within two buffers of its event.
constexpr Uint16 BufferSamples = 512;

// Holds the device's lock for a scope, so the callback never sees a channel
// half changed.
class TDeviceLock {
public:
    explicit TDeviceLock(SDL_AudioDeviceID device) : FDevice(device) { SDL_LockAudioDevice(FDevice); }
    ~TDeviceLock() { SDL_UnlockAudioDevice(FDevice); }
    TDeviceLock(const TDeviceLock&) = delete;
    TDeviceLock& operator=(const TDeviceLock&) = delete;

private:
    SDL_AudioDeviceID FDevice;
};

}  // namespace

struct SdlAudio::Impl {
    SDL_AudioDeviceID Device = 0;
    TAudioMixer Mixer;

    static void Callback(void* self, Uint8* stream, int bytes)
    {
        auto* impl = static_cast<Impl*>(self);
        impl->Mixer.Mix(std::span<int16_t>(reinterpret_cast<int16_t*>(stream),
                                           static_cast<std::size_t>(bytes) / sizeof(int16_t)));
    }
};

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& reason)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_AudioSpec want{};
    want.freq = Rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BufferSamples;
    want.callback = &Impl::Callback;
    want.userdata = impl.get();
    impl->Device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (impl->Device == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudio>(std::move(impl));
}

SdlAudio::SdlAudio(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}

SdlAudio::~SdlAudio()
{
    SDL_CloseAudioDevice(FImpl->Device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Load(std::vector<TAudioClip> clips)
{
    {
        const TDeviceLock lock(FImpl->Device);
        FImpl->Mixer.Load(std::move(clips));
    }
    // The device runs from here on: silence costs one callback a buffer.
    SDL_PauseAudioDevice(FImpl->Device, 0);
}

void SdlAudio::Play(std::size_t clip, bool loop)
{
    const TDeviceLock lock(FImpl->Device);
    FImpl->Mixer.Play(clip, loop);
}

void SdlAudio::Stop(std::size_t clip)
{
    const TDeviceLock lock(FImpl->Device);
    FImpl->Mixer.Stop(clip);
}

void SdlAudio::SetMuted(bool muted)
{
    const TDeviceLock lock(FImpl->Device);
    FImpl->Mixer.SetMuted(muted);
}

void SdlAudio::SetVolume(int percent)
{
    const TDeviceLock lock(FImpl->Device);
    FImpl->Mixer.SetVolume(percent);
}

}  // namespace ulvaren
