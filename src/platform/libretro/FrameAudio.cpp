// SPDX-License-Identifier: MIT
// Sound mixed a frame at a time.
#include "platform/libretro/FrameAudio.h"

namespace ulvaren {

namespace {

// Samples of the stream due by the end of frame number frames.
int64_t SamplesBy(int64_t frames, int64_t frameMs)
{
    return frames * frameMs * SoundRate / 1000;
}

}  // namespace

FrameAudio::FrameAudio(int frameMs) : FFrameMs(frameMs)
{
    const auto most = static_cast<std::size_t>(SamplesBy(1, FFrameMs) + 1);
    FMono.resize(most);
    FStereo.resize(2 * most);
}

std::span<const int16_t> FrameAudio::NextFrame()
{
    ++FFrames;
    const int64_t due = SamplesBy(FFrames, FFrameMs);
    const auto count = static_cast<std::size_t>(due - FSamples);
    FSamples = due;
    const std::span<int16_t> mono(FMono.data(), count);
    FMixer.Mix(mono);
    for (std::size_t i = 0; i < count; ++i) {
        FStereo[2 * i] = mono[i];
        FStereo[2 * i + 1] = mono[i];
    }
    return {FStereo.data(), 2 * count};
}

}  // namespace ulvaren
