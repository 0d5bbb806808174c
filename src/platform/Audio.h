// SPDX-License-Identifier: MIT
// What a backend's sound output offers the program around the game: short
// clips of 16-bit mono samples handed over once, then started by number. The
// game never sees this; with no output at all the game runs the same, silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ulvaren {

// The one rate every output plays clips at.
constexpr int SoundRate = 22050;

struct TAudioClip {
    int Rate = SoundRate;            // samples per second
    std::vector<int16_t> Samples;    // mono
    std::string Name;                // what a test interface calls it
};

class IAudio {
public:
    IAudio() = default;
    IAudio(const IAudio&) = delete;
    IAudio& operator=(const IAudio&) = delete;
    virtual ~IAudio() = default;

    // Takes the clips; a clip's number is its place in clips. Called once,
    // before any Play.
    virtual void Load(std::vector<TAudioClip> clips) = 0;
    // Starts a clip from its beginning on a free channel (or the one that has
    // played longest); a looping clip plays until Stop.
    virtual void Play(std::size_t clip, bool loop) = 0;
    // Stops every channel playing the clip.
    virtual void Stop(std::size_t clip) = 0;
    // Silence without forgetting what plays: unmuted, a loop goes on.
    virtual void SetMuted(bool muted) = 0;
    // 0 (silent) to 100 (the clips as they are).
    virtual void SetVolume(int percent) = 0;
};

}  // namespace ulvaren
