// SPDX-License-Identifier: MIT
// The sound files the program reads, the mixer the desktop plays them
// through, and the player that loads them and keeps the mute key.
#include "GameHarness.h"
#include "app/SoundPlayer.h"
#include "platform/AudioMixer.h"
#include "platform/WavFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace ulvaren::test {

namespace {

TAudioClip Clip(std::vector<int16_t> samples)
{
    TAudioClip clip;
    clip.Samples = std::move(samples);
    return clip;
}

std::vector<int16_t> Mixed(TAudioMixer& mixer, std::size_t n)
{
    // Prefilling with 1234 shows that Mix overwrites every sample, silence included, rather than
    // adding to what the buffer held.
    std::vector<int16_t> out(n, 1234);
    mixer.Mix(out);
    return out;
}

// Records what the player asks of the output.
class FakeAudio : public IAudio {
public:
    // Each override only records the call, so a test can read back the loaded clips, the play and
    // stop requests and the mute state.
    void Load(std::vector<TAudioClip> clips) override { Clips = std::move(clips); }
    void Play(std::size_t clip, bool loop) override { Played.push_back({clip, loop}); }
    void Stop(std::size_t clip) override { Stopped.push_back(clip); }
    void SetMuted(bool muted) override { Muted = muted; }
    void SetVolume(int /*percent*/) override {}

    std::vector<TAudioClip> Clips;
    std::vector<std::pair<std::size_t, bool>> Played;
    std::vector<std::size_t> Stopped;
    bool Muted = false;
};

}  // namespace

TEST(WavFile, WrittenClipReadsBackTheSame)
{
    const TAudioClip clip = Clip({0, 1, -1, 32767, -32768, 300});
    const TAudioClip back = ParseWav(WavBytes(clip), "x.wav");
    EXPECT_EQ(back.Rate, SoundRate);
    EXPECT_EQ(back.Samples, clip.Samples);
}

// Offsets follow the 44-byte canonical WAV layout: format tag at 20, channel count at 22, rate at
// 24, bits per sample at 34, data size at 40. Every refusal must name the file first and then the
// fault.
TEST(WavFile, DamagedFilesAreRefusedNamingFileAndFault)
{
    const std::string good = WavBytes(Clip({1, 2, 3, 4}));
    // Returns a copy of good with bytes written over it from offset at, keeping its length.
    const auto patched = [&good](std::size_t at, std::string bytes) {
        std::string out = good;
        out.replace(at, bytes.size(), bytes);
        return out;
    };
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Fault;
    };
    const std::vector<Case> cases = {
        {"empty", "", "not a WAV file"},
        {"no RIFF", patched(0, "RIFX"), "not a WAV file"},
        {"header only", good.substr(0, 12), "no \"fmt \" chunk"},
        {"fmt cut short", good.substr(0, 30), "cut short"},
        {"8 bits", patched(34, std::string("\x08\x00", 2)), "not 16-bit PCM"},
        {"compressed", patched(20, std::string("\x02\x00", 2)), "not 16-bit PCM"},
        {"stereo", patched(22, std::string("\x02\x00", 2)), "not mono"},
        {"rate 0", patched(24, std::string(4, '\0')), "a rate of 0"},
        {"no data chunk", good.substr(0, 36), "no \"data\" chunk"},
        {"samples cut short", good.substr(0, good.size() - 2), "cut short"},
        {"data before fmt", patched(12, "data"), "before the \"fmt \" chunk"},
        {"chunk past the end", patched(12, "LIST\xff\xff\xff\x7f"), "runs past the end"},
        {"an hour announced", patched(40, std::string("\x00\x00\x00\x7f", 4)), "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ParseWav(c.Bytes, "SOUNDS/JUMP.WAV");
            ADD_FAILURE() << "accepted";
        } catch (const EWavError& error) {
            const std::string text = error.what();
            EXPECT_TRUE(text.starts_with("SOUNDS/JUMP.WAV: ")) << text;
            EXPECT_NE(text.find(c.Fault), std::string::npos) << text;
        }
    }
}

TEST(WavFile, OtherChunksAreSkippedAndOverlongFilesRefused)
{
    std::string bytes = WavBytes(Clip({7, 8}));
    // Inserts a 12-byte LIST chunk right after the RIFF header, ahead of fmt: an 8-byte header, 3
    // bytes of payload and one pad byte to keep the chunk even.
    bytes.insert(12, std::string("LIST\x03\x00\x00\x00" "abc" "\x00", 12));
    EXPECT_EQ(ParseWav(bytes, "a.wav").Samples, (std::vector<int16_t>{7, 8}));

    TAudioClip longClip;
    longClip.Rate = 8000;
    // One sample past MaxWavSeconds at 8000 Hz, so the limit is by duration at the clip's own
    // rate.
    longClip.Samples.assign(static_cast<std::size_t>(8000 * MaxWavSeconds + 1), 0);
    EXPECT_THROW(ParseWav(WavBytes(longClip), "long.wav"), EWavError);
    TempDir dir;
    // A file that cannot be opened is reported as EWavError too.
    EXPECT_THROW(ReadWav((dir.Path() / "missing.wav").string()), EWavError);
}

TEST(AudioMixer, AddsChannelsClipsAndEndsOrLoops)
{
    TAudioMixer mixer;
    mixer.Load({Clip({100, 200, 300}), Clip({32700, 32700}), Clip({5, 6})});
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int16_t>{0, 0, 0}));
    mixer.Play(0, false);
    mixer.Play(1, false);
    mixer.Play(2, true);
    // Traced: 100+32700 and 200+32700 clip to 32767, clip 1 then ends. Sample 2 is 300 plus the
    // loop's wrapped 5, and sample 3 is the loop's 6 alone.
    EXPECT_EQ(Mixed(mixer, 4), (std::vector<int16_t>{32767, 32767, 305, 6}));
    EXPECT_EQ(mixer.Playing(), 1U);  // the loop
    // Longer than the mixer's stretch, the loop runs on across stretches.
    const std::vector<int16_t> longer = Mixed(mixer, 2501);
    // Four samples have gone, so the loop is back at its start. Every even index here reads 5,
    // including 1024 and 2500.
    EXPECT_EQ(longer[1024], 5);
    EXPECT_EQ(longer[2500], 5);
    mixer.Stop(2);
    EXPECT_EQ(mixer.Playing(), 0U);
    // An index past the three loaded clips starts nothing.
    mixer.Play(7, false);  // no such clip
    EXPECT_EQ(mixer.Playing(), 0U);
}

TEST(AudioMixer, MutedGoesOnSilentlyAndVolumeScales)
{
    TAudioMixer mixer;
    mixer.Load({Clip({1000, 2000, 3000, 4000})});
    mixer.Play(0, true);
    mixer.SetMuted(true);
    EXPECT_EQ(Mixed(mixer, 2), (std::vector<int16_t>{0, 0}));
    mixer.SetMuted(false);
    // The loop advanced two samples while muted, so it resumes at 3000, 4000, 1000, halved to
    // 1500, 2000, 500.
    mixer.SetVolume(50);
    // The loop went on while muted.
    EXPECT_EQ(Mixed(mixer, 3), (std::vector<int16_t>{1500, 2000, 500}));
}

TEST(AudioMixer, AFullMixerGivesUpTheSoundHeardLongestButNeverTheLoop)
{
    TAudioMixer mixer;
    mixer.Load({Clip(std::vector<int16_t>(100, 1)), Clip(std::vector<int16_t>(100, 10))});
    mixer.Play(0, true);
    // Mixing one sample after each Play staggers the start times. Each clip-1 channel has then
    // been heard a different length, with the loop holding the remaining channel.
    for (std::size_t i = 1; i < TAudioMixer::Channels; ++i) {
        mixer.Play(1, false);
        Mixed(mixer, 1);
    }
    mixer.Play(1, false);
    // With every channel busy, the new Play takes the place of the oldest clip 1. The count stays
    // at Channels and the loop's 1 plus three copies of 10 is what is mixed.
    EXPECT_EQ(mixer.Playing(), TAudioMixer::Channels);
    // The loop plays on beside three clips.
    EXPECT_EQ(Mixed(mixer, 1)[0], 1 + 3 * 10);
}

TEST(SoundPlayer, MissingAndDamagedFilesWarnOnceEachAndStaySilent)
{
    TempDir dir;
    std::vector<std::string> warnings;
    const auto warn = [&warnings](const std::string& text) { warnings.push_back(text); };
    {
        // Even with no SOUNDS folder, the player loads SoundCount clips, each empty.
        FakeAudio audio;
        // No SOUNDS folder: a silent game, nothing to say.
        const TSoundPlayer player(&audio, dir.Path().string() + "/", false, warn);
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(audio.Clips.size(), SoundCount);
    }
    for (std::size_t i = 0; i < SoundCount; ++i) {
        // Every sound file is written, then three faults are made. JUMP.WAV is cut to "RIFF",
        // WON.WAV is removed and SHOT.WAV gets a 44100 Hz rate, each expected to bring one
        // warning.
        dir.Write(SoundFile(static_cast<TSound>(i)), WavBytes(Clip({1, 2})));
    }
    dir.Write("SOUNDS/JUMP.WAV", std::string("RIFF"));
    fs::remove(dir.Path() / SoundFile(TSound::Won));
    TAudioClip fast = Clip({1});
    fast.Rate = 44100;
    dir.Write("SOUNDS/SHOT.WAV", WavBytes(fast));
    warnings.clear();
    FakeAudio audio;
    const TSoundPlayer player(&audio, dir.Path().string() + "/", true, warn);
    ASSERT_EQ(warnings.size(), 3U);
    EXPECT_NE(warnings[0].find("JUMP.WAV"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("SHOT.WAV"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("WON.WAV\" is missing"), std::string::npos) << warnings[2];
    // A refused file leaves its own clip empty while the others still load.
    EXPECT_TRUE(audio.Clips[static_cast<std::size_t>(TSound::Jump)].Samples.empty());
    EXPECT_EQ(audio.Clips[static_cast<std::size_t>(TSound::Start)].Samples.size(), 2U);
    // The true passed to the constructor reaches the output as muted.
    EXPECT_TRUE(audio.Muted);
}

// A folder of sounds the player may not read is one fault, not every sound
// missing.
TEST(SoundPlayer, AnUnreadableSoundFolderIsNamedOnce)
{
    TempDir dir;
    dir.Write(SoundFile(TSound::Jump), WavBytes(Clip({1, 2, 3})));
    // Mode 0644 on a directory removes search permission, so the files in it cannot be reached
    // although the folder exists.
    fs::permissions(dir.Path() / "SOUNDS", fs::perms(0644));
    const std::string notRun = RunWithoutRoot([&dir] {
        std::vector<std::string> warnings;
        FakeAudio audio;
        const TSoundPlayer player(&audio, dir.Path().string() + "/", false,
                                  [&warnings](const std::string& text) { warnings.push_back(text); });
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_EQ(warnings[0], "no sound: the sound folder \"" + dir.Path().string() +
                                   "/SOUNDS\" cannot be read: Permission denied");
    });
    // Permission is restored before any skip so TempDir can delete the folder.
    fs::permissions(dir.Path() / "SOUNDS", fs::perms(0755));
    if (!notRun.empty()) {
        GTEST_SKIP() << "the folder that cannot be read was not tried: " << notRun;
    }
}

TEST(SoundPlayer, ReadLaterReadsNothingUntilAskedThenOnce)
{
    TempDir dir;
    dir.Write(SoundFile(TSound::Jump), WavBytes(Clip({1, 2, 3})));
    std::vector<std::string> warnings;
    FakeAudio audio;
    TSoundPlayer player(&audio, dir.Path().string() + "/", true,
                        [&warnings](const std::string& text) { warnings.push_back(text); },
                        TSoundPlayer::TRead::Later);
    // Constructed with Later, the player loads and warns nothing, but the mute is already applied.
    EXPECT_TRUE(audio.Clips.empty());
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(audio.Muted);  // the mute holds before the clips come
    player.ReadClips();
    ASSERT_EQ(audio.Clips.size(), SoundCount);
    EXPECT_EQ(audio.Clips[static_cast<std::size_t>(TSound::Jump)].Samples.size(), 3U);
    const std::size_t warned = warnings.size();
    // Only JUMP.WAV exists, so every other sound warns as missing, SoundCount - 1 in all.
    EXPECT_EQ(warned, SoundCount - 1);  // the others are missing
    audio.Clips.clear();
    // A second ReadClips loads nothing and adds no warnings.
    player.ReadClips();
    EXPECT_TRUE(audio.Clips.empty());
    EXPECT_EQ(warnings.size(), warned);
}

TEST(SoundPlayer, MKeyTogglesOnEachPressNotOnItsRepeats)
{
    TempDir dir;
    FakeAudio audio;
    TSoundPlayer player(&audio, dir.Path().string() + "/", false, [](const std::string&) {});
    struct Step {
        uint16_t Key;
        bool Down;
        bool Muted;
    };
    // Traced: the first press mutes. A repeated down, the release and a space press leave it
    // muted, and the next fresh press unmutes.
    const std::vector<Step> steps = {
        {MuteKey, true, true}, {MuteKey, true, true}, {MuteKey, false, true},
        {32, true, true},      {MuteKey, true, false}, {MuteKey, false, false},
    };
    for (const Step& step : steps) {
        // AdmitKey returns true for every key, so the game still receives the mute key.
        EXPECT_TRUE(player.AdmitKey(step.Key, {}, step.Down));  // the game sees it as before
        EXPECT_EQ(audio.Muted, step.Muted);
    }
}

}  // namespace ulvaren::test
