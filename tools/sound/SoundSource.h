// SPDX-License-Identifier: MIT
// A sound's text source: the synthesizer's settings for one effect, or a
// few notes for a tune, one setting a line.
#pragma once

#include <string>
#include <vector>

namespace ulvaren::tools {

enum class TWave { Square, Triangle, Sine, Saw, Noise };

struct TNote {
    double Hz = 0.0;      // 0 for a rest
    double Beats = 1.0;
};

struct TSoundSource {
    TWave Wave = TWave::Square;
    double Duty = 0.5;          // the part of a square's period that is high
    double PitchStart = 440.0;  // Hz
    double PitchEnd = 440.0;    // Hz, reached at the end, on an exponential glide
    double VibratoDepth = 0.0;  // semitones either way
    double VibratoRate = 0.0;   // Hz
    double Noise = 0.0;         // 0 to 1: white noise mixed into the wave
    double Attack = 0.005;      // seconds from silence to full
    double Hold = 0.1;          // seconds at full (effects only)
    double Release = 0.1;       // seconds from full to silence
    double Volume = 0.5;        // 0 to 1 of the loudest sample
    double Tempo = 120.0;       // beats a minute (tunes only)
    std::vector<TNote> Notes;   // a tune when not empty
};

// Limits that keep a mistyped number from making a sound of minutes.
constexpr double MaxSoundSeconds = 20.0;
constexpr std::size_t MaxNotes = 512;

// Parses text read from fileName; a fault raises ToolError as
// "FILE:LINE: what is wrong".
TSoundSource ParseSoundSource(const std::string& text, const std::string& fileName);

// The length in seconds the source describes.
double SoundSeconds(const TSoundSource& source);

}  // namespace ulvaren::tools
