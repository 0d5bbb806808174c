// SPDX-License-Identifier: MIT
// The windowed backend's sound: SDL's audio device fed by our mixer from
// SDL's audio thread. This header shows nothing of SDL.
#pragma once

#include "platform/Audio.h"

#include <memory>
#include <string>

namespace ulvaren {

class SdlAudio final : public IAudio {
    struct Impl;

public:
    // Opens the default device; null with why in reason when there is none
    // or it fails, and the game goes on silent.
    static std::unique_ptr<SdlAudio> Open(std::string& reason);

    explicit SdlAudio(std::unique_ptr<Impl> impl);
    ~SdlAudio() override;

    void Load(std::vector<TAudioClip> clips) override;
    void Play(std::size_t clip, bool loop) override;
    void Stop(std::size_t clip) override;
    void SetMuted(bool muted) override;
    void SetVolume(int percent) override;

private:
    std::unique_ptr<Impl> FImpl;
};

}  // namespace ulvaren
