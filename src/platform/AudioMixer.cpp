// SPDX-License-Identifier: MIT
// Mixing a few channels into one stream.
#include "platform/AudioMixer.h"

#include <algorithm>

namespace ulvaren {

void TAudioMixer::Play(std::size_t clip, bool loop)
{
    if (clip >= FClips.size() || FClips[clip].Samples.empty()) {
        return;
    }
    // A free channel, or else the one furthest into its clip: the sound the
    // player has heard most of is the one least missed.
    auto channel = std::find_if(FChannels.begin(), FChannels.end(), [](const TChannel& c) { return c.Clip == nullptr; });
    if (channel == FChannels.end()) {
        channel = std::max_element(FChannels.begin(), FChannels.end(), [](const TChannel& a, const TChannel& b) {
            // A loop is never the one given up.
            return (a.Loop ? 0 : a.Position + 1) < (b.Loop ? 0 : b.Position + 1);
        });
    }
    *channel = TChannel{&FClips[clip], 0, loop};
}

void TAudioMixer::Stop(std::size_t clip)
{
    if (clip >= FClips.size()) {
        return;
    }
    for (TChannel& channel : FChannels) {
        if (channel.Clip == &FClips[clip]) {
            channel = TChannel{};
        }
    }
}

void TAudioMixer::SetVolume(int percent)
{
    FVolume = std::clamp(percent, 0, 100);
}

void TAudioMixer::Mix(std::span<int16_t> out)
{
    const int32_t volume = FMuted ? 0 : FVolume;
    for (int16_t& sample : out) {
        int32_t sum = 0;
        for (TChannel& channel : FChannels) {
            if (channel.Clip == nullptr) {
                continue;
            }
            const std::vector<int16_t>& samples = channel.Clip->Samples;
            sum += samples[channel.Position];
            if (++channel.Position == samples.size()) {
                if (channel.Loop) {
                    channel.Position = 0;
                } else {
                    channel = TChannel{};
                }
            }
        }
        sample = static_cast<int16_t>(std::clamp<int32_t>(sum * volume / 100, INT16_MIN, INT16_MAX));
    }
}

std::size_t TAudioMixer::Playing() const
{
    return static_cast<std::size_t>(
        std::count_if(FChannels.begin(), FChannels.end(), [](const TChannel& c) { return c.Clip != nullptr; }));
}

}  // namespace ulvaren
