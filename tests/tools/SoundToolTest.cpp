// SPDX-License-Identifier: MIT
// ulvaren-sound: sources to WAV files, and the faults a source can hold.
#include "GameHarness.h"
#include "ToolRun.h"
#include "platform/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ulvaren::test {

namespace {

// A clip of one sample.
TAudioClip Clip1()
{
    TAudioClip clip;
    clip.Rate = 22050;
    clip.Samples = {0};
    return clip;
}

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What is heard over a span of a clip, from second from to second to: the
// loudest sample and the pitch, counted in rising crossings of zero.
struct Heard {
    int Peak = 0;
    double Hz = 0.0;
};

Heard Listen(const TAudioClip& clip, double from, double to)
{
    const auto first = static_cast<std::size_t>(from * clip.Rate);
    const auto last = std::min(clip.Samples.size(), static_cast<std::size_t>(to * clip.Rate));
    Heard heard;
    int rises = 0;
    for (std::size_t i = first; i < last; ++i) {
        heard.Peak = std::max(heard.Peak, std::abs(static_cast<int>(clip.Samples[i])));
        rises += i > first && clip.Samples[i - 1] <= 0 && clip.Samples[i] > 0 ? 1 : 0;
    }
    heard.Hz = rises / (to - from);
    return heard;
}

TAudioClip Built(const TempDir& dir, const std::string& source)
{
    const fs::path file = dir.Write("s.snd", source);
    const fs::path wav = dir.Path() / "s.wav";
    const ToolRun run = RunSound({"build", file.string(), wav.string()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    return ParseWav(ReadBytes(wav), wav.string());
}

}  // namespace

// Each note at its pitch and loudness for its length, worked out from the
// source: a beat is half a second at tempo 120, A4 is 440 Hz and each octave
// doubles it, E5 is seven semitones above A4, and volume 0.5 is half of the
// loudest sample, 32767.
TEST(SoundTool, EachNoteIsHeardAtItsPitchLevelAndLength)
{
    TempDir dir;
    struct Span {
        double From, To;  // seconds
        double Hz;        // 0: silent
        int Peak;
    };
    struct Case {
        const char* Name;
        std::string Source;
        double Seconds;
        std::vector<Span> Spans;
    };
    const int half = 32767 / 2;
    const double e5 = 440.0 * std::pow(2.0, 7.0 / 12.0);
    const std::vector<Case> cases = {
        {"a tune with a rest",
         "wave square\ntempo 120\nvolume 0.5\nattack 0.01\nrelease 0.01\nnotes A4 - A5*2 E5/2\n",
         2.25,
         {{0.05, 0.48, 440.0, half},
          {0.52, 0.98, 0.0, 0},
          {1.02, 1.98, 880.0, half},
          {2.02, 2.23, e5, half}}},
        {"an effect", "wave square\npitch 300\nvolume 0.8\nattack 0.01\nhold 0.2\nrelease 0.01\n", 0.22,
         {{0.02, 0.2, 300.0, 26214}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TAudioClip clip = Built(dir, c.Source);
        ASSERT_EQ(clip.Rate, 22050);
        EXPECT_NEAR(static_cast<double>(clip.Samples.size()) / clip.Rate, c.Seconds, 0.001);
        for (const Span& span : c.Spans) {
            SCOPED_TRACE(span.From);
            const Heard heard = Listen(clip, span.From, span.To);
            EXPECT_NEAR(heard.Peak, span.Peak, span.Peak / 20 + 1);
            EXPECT_NEAR(heard.Hz, span.Hz, span.Hz * 0.03 + 0.1);
        }
    }
}

TEST(SoundTool, EffectAndTuneBuildToWavsOfTheirLength)
{
    TempDir dir;
    const fs::path effect = dir.Write("jump.snd", std::string("; a chirp\nwave square\nduty 0.3\npitch 260 720\n"
                                                             "attack 0.01\nhold 0.05\nrelease 0.04 ; fade\n"));
    const fs::path tune =
        dir.Write("title.snd", std::string("wave triangle\ntempo 120\nvolume 0.3\nnotes C4 E4*2 -/2\nnotes F#3\r\n"));
    struct Case {
        fs::path Source;
        double Seconds;
    };
    for (const Case& c : {Case{effect, 0.1}, Case{tune, 2.25}}) {
        SCOPED_TRACE(c.Source.string());
        const fs::path wav = dir.Path() / "out.wav";
        const ToolRun run = RunSound({"build", c.Source.string(), wav.string()});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const std::string bytes = ReadBytes(wav);
        const TAudioClip clip = ParseWav(bytes, wav.string());
        EXPECT_NEAR(static_cast<double>(clip.Samples.size()) / clip.Rate, c.Seconds, 0.001);
        // The envelope starts and ends in silence: the sound never clicks,
        // and a tune loops without a jump.
        EXPECT_EQ(clip.Samples.front(), 0);
        EXPECT_LT(std::abs(clip.Samples.back()), 600);
        // Built again, the same bytes: the build is reproducible, noise and all.
        ASSERT_EQ(RunSound({"build", c.Source.string(), wav.string()}).Status, 0);
        EXPECT_EQ(ReadBytes(wav), bytes);
    }
}

TEST(SoundTool, FaultsNameFileLineAndWhat)
{
    struct Case {
        const char* Source;
        const char* Fault;
    };
    const std::vector<Case> cases = {
        {"wave square\nloud 3\n", "s.snd:2: \"loud\" is none of"},
        {"wave organ\n", "s.snd:1: wave \"organ\" is none of"},
        {"pitch 440 x\n", "s.snd:1: pitch \"x\" is no number"},
        {"pitch 5\n", "s.snd:1: pitch 5 is outside 20 to 10000"},
        {"duty 1\n", "s.snd:1: duty 1 is outside"},
        {"volume nan\n", "is no number"},
        {"hold\n", "s.snd:1: \"hold\" takes 1 value"},
        {"vibrato 1\n", "\"vibrato\" takes 2 values"},
        {"notes C4 H4\n", "s.snd:1: note \"H4\" is not"},
        {"notes C9\n", "note \"C9\" is not"},
        {"notes C4*100\n", "is outside 0.125 to 16"},
        {"notes\n", "takes at least one note"},
        {"pitch 300\nnotes C4\n", "s.snd: a sound has a pitch or notes, not both"},
        {"attack 0\nhold 0\nrelease 0\n", "s.snd: the sound lasts no time at all"},
        {"hold 15\nrelease 15\n", "s.snd: the sound lasts longer than 20 seconds"},
        {"tempo 20\nnotes C4*16 C4*16\n", "longer than 20 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source);
        TempDir dir;
        const fs::path source = dir.Write("s.snd", std::string(c.Source));
        const ToolRun run = RunSound({"build", source.string(), (dir.Path() / "s.wav").string()});
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(c.Fault), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(dir.Path() / "s.wav"));
    }
}

TEST(SoundTool, RenderDrawsTheWaveAndInfoReadsSourcesAndWavs)
{
    TempDir dir;
    const fs::path source = dir.Write("shot.snd", std::string("wave noise\npitch 3000 400\nnoise 0.3\nhold 0.1\n"));
    const fs::path png = dir.Path() / "shot.png";
    const ToolRun render = RunSound({"render", source.string(), png.string(), "--width", "300"});
    ASSERT_EQ(render.Status, 0) << render.Err;
    EXPECT_EQ(ReadBytes(png).substr(1, 3), "PNG");
    EXPECT_EQ(RunSound({"render", source.string(), png.string(), "--width", "5"}).Status, 2);

    const ToolRun info = RunSound({"info", source.string()});
    ASSERT_EQ(info.Status, 0) << info.Err;
    EXPECT_NE(info.Out.find("0.205 s, 4520 samples at 22050 Hz"), std::string::npos) << info.Out;
    const fs::path wav = dir.Path() / "shot.wav";
    ASSERT_EQ(RunSound({"build", source.string(), wav.string()}).Status, 0);
    EXPECT_NE(RunSound({"info", wav.string()}).Out.find("4520 samples"), std::string::npos);
    dir.Write("bad.wav", std::string("RIFF\x10\x00\x00\x00WAVEfmt ", 16));
    const ToolRun bad = RunSound({"info", (dir.Path() / "bad.wav").string()});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Err.find("bad.wav"), std::string::npos) << bad.Err;

    // A WAV file of 2 GB (sparse: the disk holds its header alone) is told
    // from its size, as the game tells it, without being read.
    const fs::path huge = dir.Write("huge.wav", WavBytes(Clip1()));
    fs::resize_file(huge, std::uintmax_t{2} << 30);
    const auto start = std::chrono::steady_clock::now();
    const ToolRun vast = RunSound({"info", huge.string()});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(vast.Status, 1);
    EXPECT_EQ(vast.Err, "ulvaren-sound: error: " + huge.string() + ": longer than 60 seconds\n");
}

}  // namespace ulvaren::test
