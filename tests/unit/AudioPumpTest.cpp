// SPDX-License-Identifier: MIT
// The sound thread against a stream of the test's own: every buffer queued
// at the start with the mixer's samples, each refilled in turn as it comes
// back played and in the same place, silence while muted, and a stream that
// refuses a buffer ending the feeding without holding up the end.
#include "platform/AudioPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>

namespace ulvaren {
namespace {

// What the system saw of the stream, kept by the test beyond the pump.
class TStreamLog {
public:
    struct TQueued {
        std::size_t Index;
        const int16_t* Data;
        std::vector<int16_t> Samples;
    };

    // The system is done with buffer index.
    void Play(std::size_t index)
    {
        const std::lock_guard lock(FLock);
        FPlayed[index] = true;
        FSignalled = true;
        FChanged.notify_all();
    }
    // What was queued, once count buffers have been (or a long while has
    // passed, which fails the test instead of hanging it).
    std::vector<TQueued> QueuedOnce(std::size_t count)
    {
        std::unique_lock lock(FLock);
        FChanged.wait_for(lock, std::chrono::seconds(20), [&] { return FQueued.size() >= count; });
        return FQueued;
    }
    std::size_t FAccepted = 1000;  // buffers taken before the system refuses

private:
    friend class TFakeStream;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<TQueued> FQueued;
    std::array<bool, TAudioPump::Buffers> FPlayed{};
    bool FSignalled = false;
};

class TFakeStream final : public ISoundStream {
public:
    explicit TFakeStream(TStreamLog& log) : FLog(log) {}

    bool Submit(std::size_t index, std::span<const int16_t> samples) override
    {
        const std::lock_guard lock(FLog.FLock);
        FLog.FQueued.push_back({index, samples.data(), {samples.begin(), samples.end()}});
        FLog.FPlayed[index] = false;
        FLog.FChanged.notify_all();
        return FLog.FQueued.size() <= FLog.FAccepted;
    }
    bool Played(std::size_t index) override
    {
        const std::lock_guard lock(FLog.FLock);
        return FLog.FPlayed[index];
    }
    void Wait() override
    {
        std::unique_lock lock(FLog.FLock);
        FLog.FChanged.wait(lock, [this] { return FLog.FSignalled; });
        FLog.FSignalled = false;
    }
    void Wake() override
    {
        const std::lock_guard lock(FLog.FLock);
        FLog.FSignalled = true;
        FLog.FChanged.notify_all();
    }

private:
    TStreamLog& FLog;
};

TAudioClip Clip(std::size_t samples, int16_t value)
{
    return TAudioClip{SoundRate, std::vector<int16_t>(samples, value), "clip"};
}

TEST(AudioPump, QueuesEveryBufferThenRefillsEachInTurnInPlace)
{
    TStreamLog stream;
    constexpr std::size_t N = TAudioPump::Buffers;
    constexpr std::size_t Samples = TAudioPump::BufferSamples;
    std::vector<TStreamLog::TQueued> queued;
    {
        TAudioPump pump(std::make_unique<TFakeStream>(stream));
        // Silence before anything is loaded.
        queued = stream.QueuedOnce(N);
        ASSERT_EQ(queued.size(), N);
        for (std::size_t i = 0; i < N; ++i) {
            EXPECT_EQ(queued[i].Index, i);
            EXPECT_EQ(queued[i].Samples, std::vector<int16_t>(Samples, 0));
        }
        // A clip a buffer and a half long: the next buffer played is refilled
        // with its first buffer's worth, the one after with the rest.
        pump.Load({Clip(Samples + Samples / 2, 1000)});
        pump.Play(0, false);
        stream.Play(0);
        queued = stream.QueuedOnce(N + 1);
        stream.Play(1);
        queued = stream.QueuedOnce(N + 2);
        // A buffer played out of turn waits for the one before it.
        stream.Play(3);
        stream.Play(2);
        queued = stream.QueuedOnce(N + 4);
    }
    ASSERT_EQ(queued.size(), N + 4);
    const std::size_t order[] = {0, 1, 2, 3, 0, 1, 2, 3};
    for (std::size_t i = 0; i < queued.size(); ++i) {
        EXPECT_EQ(queued[i].Index, order[i]) << i;
        // Each buffer stays where it was: nothing is allocated as it plays.
        EXPECT_EQ(queued[i].Data, queued[order[i]].Data) << i;
    }
    EXPECT_EQ(queued[N].Samples, std::vector<int16_t>(Samples, 1000));
    std::vector<int16_t> rest(Samples, 0);
    std::fill_n(rest.begin(), Samples / 2, int16_t{1000});
    EXPECT_EQ(queued[N + 1].Samples, rest);
    EXPECT_EQ(queued[N + 2].Samples, std::vector<int16_t>(Samples, 0));
}

TEST(AudioPump, MutedIsSilenceAndTheLoopGoesOn)
{
    TStreamLog stream;
    constexpr std::size_t N = TAudioPump::Buffers;
    constexpr std::size_t Samples = TAudioPump::BufferSamples;
    std::vector<TStreamLog::TQueued> queued;
    {
        TAudioPump pump(std::make_unique<TFakeStream>(stream));
        stream.QueuedOnce(N);
        pump.Load({Clip(100, 500)});
        pump.SetVolume(50);
        pump.Play(0, true);
        pump.SetMuted(true);
        stream.Play(0);
        stream.QueuedOnce(N + 1);
        pump.SetMuted(false);
        stream.Play(1);
        queued = stream.QueuedOnce(N + 2);
    }
    ASSERT_EQ(queued.size(), N + 2);
    EXPECT_EQ(queued[N].Samples, std::vector<int16_t>(Samples, 0));
    EXPECT_EQ(queued[N + 1].Samples, std::vector<int16_t>(Samples, 250));
}

TEST(AudioPump, AStreamThatRefusesABufferEndsTheFeeding)
{
    TStreamLog stream;
    stream.FAccepted = 2;
    {
        TAudioPump pump(std::make_unique<TFakeStream>(stream));
        EXPECT_EQ(stream.QueuedOnce(3).size(), 3U);
        // The game goes on: its calls still land, and nothing more is queued.
        pump.Play(0, false);
    }
    EXPECT_EQ(stream.QueuedOnce(0).size(), 3U);
}

}  // namespace
}  // namespace ulvaren
