// SPDX-License-Identifier: MIT
// Oscillator, noise and envelope, sample by sample.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ulvaren::tools {

namespace {

// A fixed generator of our own, so the noise and thus the files never change
// with the standard library.
class TNoise {
public:
    // Steps the state with unsigned arithmetic that wraps, then scales its top 24 bits to [-1, 1):
    // FState >> 8 runs from 0 to 2^24 - 1, dividing by 2^23 gives 0 to just under 2, and
    // subtracting 1 centres it.
    double Next()
    {
        FState = FState * 1664525u + 1013904223u;
        return static_cast<double>(FState >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    // Every voice starts from this same state, so a source gives the same noise on each run.
    uint32_t FState = 0x2545F491u;
};

// The wave at phase 0 to 1, from -1 to 1.
double Wave(TWave wave, double phase, double duty, double held)
{
    switch (wave) {
    case TWave::Square:
        return phase < duty ? 1.0 : -1.0;
    case TWave::Triangle:
        // Rises from -1 at phase 0 to 1 at 0.5, then falls back to -1 at 1; for example, phase
        // 0.25 gives 0.
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case TWave::Sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case TWave::Saw:
        return 2.0 * phase - 1.0;
    case TWave::Noise:
        // The noise wave is the value TVoice holds, which changes only once a period, so a noise
        // sound still has a pitch.
        return held;
    }
    return 0.0;
}

// Attack from silence, full in the middle, release to silence at the end.
double Envelope(double t, double length, double attack, double release)
{
    // In a short sound both ramps can apply, and the lower wins: with length 0.1, attack 0.05,
    // release 0.1 and t 0.04, the attack gives 0.8 and the release gives 0.06 / 0.1 = 0.6, so the
    // level is 0.6.
    double level = 1.0;
    if (attack > 0.0 && t < attack) {
        level = t / attack;
    }
    const double left = length - t;
    if (release > 0.0 && left < release) {
        level = std::min(level, std::max(0.0, left / release));
    }
    return level;
}

class TVoice {
public:
    explicit TVoice(const TSoundSource& source) : Source(source) {}

    double Sample(double hz, double t)
    {
        // Bends the pitch by up to VibratoDepth semitones: a depth of 1 swings hz between about
        // 0.944 and 1.059 times its value, VibratoRate times a second.
        if (Source.VibratoDepth > 0.0) {
            hz *= std::pow(2.0, Source.VibratoDepth / 12.0 *
                                    std::sin(2.0 * std::numbers::pi * Source.VibratoRate * t));
        }
        // A noise value is drawn on every sample, used or not, so the noise sequence depends only
        // on how many samples were made.
        const double white = Noise.Next();
        double value = Wave(Source.Wave, Phase, Source.Duty, Held);
        Phase += hz / SynthRate;
        if (Phase >= 1.0) {
            // Taking the floor, not just 1, keeps the phase in [0, 1) even when hz exceeds
            // SynthRate and the phase passes several whole periods in one step.
            Phase -= std::floor(Phase);
            Held = white;
        }
        // Noise 0.3 gives 70% of the wave plus 30% white noise.
        return value * (1.0 - Source.Noise) + white * Source.Noise;
    }

private:
    const TSoundSource& Source;
    TNoise Noise;
    double Phase = 0.0;
    double Held = 0.0;  // the noise wave's value, renewed once a period
};

int16_t ToSample(double value, double volume)
{
    return static_cast<int16_t>(std::lround(std::clamp(value * volume, -1.0, 1.0) * 32767.0));
}

}  // namespace

TAudioClip Synthesize(const TSoundSource& source)
{
    TAudioClip clip;
    clip.Rate = SynthRate;
    TVoice voice(source);
    if (source.Notes.empty()) {
        const double length = SoundSeconds(source);
        const auto count = static_cast<std::size_t>(std::lround(length * SynthRate));
        clip.Samples.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / SynthRate;
            // Exponential glide: with PitchStart 440 and PitchEnd 880, hz is 440 at t 0 and 440 ×
            // √2 ≈ 622 halfway through.
            const double hz = source.PitchStart * std::pow(source.PitchEnd / source.PitchStart, t / length);
            const double level = Envelope(t, length, source.Attack, source.Release);
            clip.Samples.push_back(ToSample(voice.Sample(hz, t) * level, source.Volume));
        }
        return clip;
    }
    // At Tempo 120 a beat is 0.5 s, so a note of 1.5 beats is 0.75 s of samples.
    const double beat = 60.0 / source.Tempo;
    for (const TNote& note : source.Notes) {
        const double length = note.Beats * beat;
        const auto count = static_cast<std::size_t>(std::lround(length * SynthRate));
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / SynthRate;
            // t restarts at 0 for each note, so each note gets its own attack and release; a rest
            // (Hz 0) is silent and does not advance the voice, so phase and noise carry on into
            // the next note.
            const double level = note.Hz > 0.0 ? Envelope(t, length, source.Attack, source.Release) : 0.0;
            const double value = note.Hz > 0.0 ? voice.Sample(note.Hz, t) : 0.0;
            clip.Samples.push_back(ToSample(value * level, source.Volume));
        }
    }
    return clip;
}

}  // namespace ulvaren::tools
