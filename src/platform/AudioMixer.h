// SPDX-License-Identifier: MIT
// A few channels of clips added into one stream of 16-bit mono samples, for
// the backends whose system offers a bare sound stream. Not thread-safe: the
// backend holds its own lock around every call.
#pragma once

#include "platform/Audio.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ulvaren {

class TAudioMixer {
public:
    static constexpr std::size_t Channels = 4;

    // The clips, already at the stream's rate.
    // Channels playing the clips before are stopped.
    void Load(std::vector<TAudioClip> clips)
    {
        FChannels = {};
        FClips = std::move(clips);
    }
    [[nodiscard]] std::size_t ClipCount() const { return FClips.size(); }
    // A clip number beyond those loaded is ignored, as is an empty clip.
    void Play(std::size_t clip, bool loop);
    void Stop(std::size_t clip);
    void SetMuted(bool muted) { FMuted = muted; }
    [[nodiscard]] bool Muted() const { return FMuted; }
    void SetVolume(int percent);
    // Fills out with the next samples of every channel, added and clipped;
    // allocates nothing.
    void Mix(std::span<int16_t> out);
    // How many channels are playing.
    [[nodiscard]] std::size_t Playing() const;

private:
    struct TChannel {
        const TAudioClip* Clip = nullptr;
        std::size_t Position = 0;
        bool Loop = false;
    };
    std::vector<TAudioClip> FClips;
    std::array<TChannel, Channels> FChannels{};
    bool FMuted = false;
    int FVolume = 100;
    std::array<int32_t, 1024> FSums{};  // the stretch being added up
};

}  // namespace ulvaren
