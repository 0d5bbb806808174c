// SPDX-License-Identifier: MIT
// The sound thread: every buffer queued at the start, then each refilled in
// the order the system plays them.
#include "platform/AudioPump.h"

namespace ulvaren {

TAudioPump::TAudioPump(std::unique_ptr<ISoundStream> stream) : FStream(std::move(stream))
{
    for (std::vector<int16_t>& buffer : FBuffers) {
        buffer.assign(BufferSamples, 0);
    }
    FThread = std::thread([this] { Feed(); });
}

TAudioPump::~TAudioPump()
{
    FStopping = true;
    FStream->Wake();
    FThread.join();
    // Closed while the buffers it may still be playing from are there.
    FStream.reset();
}

bool TAudioPump::Refill(std::size_t index)
{
    {
        const std::lock_guard lock(FLock);
        FMixer.Mix(FBuffers[index]);
    }
    return FStream->Submit(index, FBuffers[index]);
}

void TAudioPump::Feed()
{
    for (std::size_t i = 0; i < Buffers; ++i) {
        if (!Refill(i)) {
            return;
        }
    }
    // Buffers come back in the order they went.
    std::size_t next = 0;
    while (!FStopping) {
        FStream->Wait();
        while (!FStopping && FStream->Played(next)) {
            if (!Refill(next)) {
                return;
            }
            next = (next + 1) % Buffers;
        }
    }
}

void TAudioPump::Load(std::vector<TAudioClip> clips)
{
    const std::lock_guard lock(FLock);
    FMixer.Load(std::move(clips));
}

void TAudioPump::Play(std::size_t clip, bool loop)
{
    const std::lock_guard lock(FLock);
    FMixer.Play(clip, loop);
}

void TAudioPump::Stop(std::size_t clip)
{
    const std::lock_guard lock(FLock);
    FMixer.Stop(clip);
}

void TAudioPump::SetMuted(bool muted)
{
    const std::lock_guard lock(FLock);
    FMixer.SetMuted(muted);
}

void TAudioPump::SetVolume(int percent)
{
    const std::lock_guard lock(FLock);
    FMixer.SetVolume(percent);
}

}  // namespace ulvaren
