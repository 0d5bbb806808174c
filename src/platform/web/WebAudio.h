// SPDX-License-Identifier: MIT
// The browser backend's sound: the page's Web Audio graph (web/sound.js)
// plays the clips; this side hands them over and says when.
#pragma once

#include "platform/Audio.h"

namespace ulvaren {

class WebAudio final : public IAudio {
public:
    void Load(std::vector<TAudioClip> clips) override;
    void Play(std::size_t clip, bool loop) override;
    void Stop(std::size_t clip) override;
    void SetMuted(bool muted) override;
    void SetVolume(int percent) override;
    // The next game's clips are on their way: the page drops the last
    // game's, and a loop asked for meanwhile waits for its clip.
    void Forget();
};

}  // namespace ulvaren
