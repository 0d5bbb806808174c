// SPDX-License-Identifier: MIT
// Sound for the backends whose system plays buffers handed to it in turn:
// a thread of its own keeps a few small buffers, allocated once, filled from
// the mixer and queued, refilling each as the system gives it back played.
// The game's thread only flips a channel under the lock; a buffer's worth of
// adding up happens on the sound thread. A system that refuses a buffer ends
// the feeding, and the game goes on silent.
#pragma once

#include "platform/AudioMixer.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace ulvaren {

// The system's end of the stream. Called on the sound thread only, but Wake,
// which any thread may call.
class ISoundStream {
public:
    ISoundStream() = default;
    ISoundStream(const ISoundStream&) = delete;
    ISoundStream& operator=(const ISoundStream&) = delete;
    virtual ~ISoundStream() = default;

    // Queues buffer number index, to be played after those queued before;
    // its samples stay where they are until it is played. False when the
    // system refuses it.
    virtual bool Submit(std::size_t index, std::span<const int16_t> samples) = 0;
    // Whether buffer number index, once queued, has been played.
    virtual bool Played(std::size_t index) = 0;
    // Returns once a buffer may have been played, or Wake was called.
    virtual void Wait() = 0;
    virtual void Wake() = 0;
};

class TAudioPump final : public IAudio {
public:
    static constexpr std::size_t Buffers = 4;
    // 512 samples are 23 ms: a sound starts within two buffers of its event,
    // and four keep the stream whole through a late wake of the thread.
    static constexpr std::size_t BufferSamples = 512;

    // Starts feeding stream, silence until clips are loaded and played.
    explicit TAudioPump(std::unique_ptr<ISoundStream> stream);
    // Stops the thread, then closes the stream.
    ~TAudioPump() override;

    void Load(std::vector<TAudioClip> clips) override;
    void Play(std::size_t clip, bool loop) override;
    void Stop(std::size_t clip) override;
    void SetMuted(bool muted) override;
    void SetVolume(int percent) override;

private:
    void Feed();
    bool Refill(std::size_t index);

    std::unique_ptr<ISoundStream> FStream;
    std::mutex FLock;  // the mixer's
    TAudioMixer FMixer;
    std::array<std::vector<int16_t>, Buffers> FBuffers;
    std::atomic<bool> FStopping{false};
    std::thread FThread;  // last: started once all else is there
};

}  // namespace ulvaren
