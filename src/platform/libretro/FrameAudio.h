// SPDX-License-Identifier: MIT
// Sound for a frontend that takes each frame's samples from the caller's own
// thread: the mixer is run for exactly one frame's share of the stream after
// every frame, so no thread and no lock are needed. A frame at the game's 30
// ms lasts 661.5 samples at the mixer's rate; frames take 661 and 662 in turn.
#pragma once

#include "platform/AudioMixer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ulvaren {

class FrameAudio final : public IAudio {
public:
    // frameMs: how long one frame lasts.
    explicit FrameAudio(int frameMs);

    void Load(std::vector<TAudioClip> clips) override { FMixer.Load(std::move(clips)); }
    void Play(std::size_t clip, bool loop) override { FMixer.Play(clip, loop); }
    void Stop(std::size_t clip) override { FMixer.Stop(clip); }
    void SetMuted(bool muted) override { FMixer.SetMuted(muted); }
    void SetVolume(int percent) override { FMixer.SetVolume(percent); }

    // The next frame's samples as left and right pairs, the mono stream on
    // both sides; valid until the next call. Allocates nothing.
    std::span<const int16_t> NextFrame();

private:
    TAudioMixer FMixer;
    int64_t FFrameMs;
    int64_t FFrames = 0;     // frames mixed so far
    int64_t FSamples = 0;    // samples mixed so far
    std::vector<int16_t> FMono;
    std::vector<int16_t> FStereo;
};

}  // namespace ulvaren
