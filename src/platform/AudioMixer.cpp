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
    // Channel by channel over a stretch at a time, rather than sample by
    // sample over the channels: the inner loops are plain sums.
    const int32_t volume = FMuted ? 0 : FVolume;
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t n = std::min(out.size() - done, FSums.size());
        std::fill_n(FSums.begin(), n, 0);
        bool any = false;
        for (TChannel& channel : FChannels) {
            for (std::size_t at = 0; channel.Clip != nullptr && at < n;) {
                const std::vector<int16_t>& samples = channel.Clip->Samples;
                const std::size_t take = std::min(n - at, samples.size() - channel.Position);
                for (std::size_t i = 0; i < take; ++i) {
                    FSums[at + i] += samples[channel.Position + i];
                }
                any = true;
                at += take;
                channel.Position += take;
                if (channel.Position == samples.size()) {
                    if (channel.Loop) {
                        channel.Position = 0;
                    } else {
                        channel = TChannel{};
                    }
                }
            }
        }
        if (!any || volume == 0) {
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), n, int16_t{0});
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                out[done + i] = static_cast<int16_t>(std::clamp<int32_t>(FSums[i] * volume / 100, INT16_MIN, INT16_MAX));
            }
        }
        done += n;
    }
}

std::size_t TAudioMixer::Playing() const
{
    return static_cast<std::size_t>(
        std::count_if(FChannels.begin(), FChannels.end(), [](const TChannel& c) { return c.Clip != nullptr; }));
}

}  // namespace ulvaren
