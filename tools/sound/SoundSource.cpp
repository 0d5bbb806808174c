// SPDX-License-Identifier: MIT
// Reading a sound's text source.
#include "SoundSource.h"

#include "TextSource.h"
#include "ToolMain.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace ulvaren::tools {

namespace {

// The whole word must be a number: from_chars accepts no leading '+' or blanks, and "inf" or "nan"
// parse but are refused as not finite. Both bounds are inclusive.
double ParseNumber(const SourceReader& reader, const std::string& word, double lo, double hi, const std::string& what)
{
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        reader.Fail(what + " \"" + word + "\" is no number");
    }
    if (value < lo || value > hi) {
        std::ostringstream range;
        range << what << ' ' << word << " is outside " << lo << " to " << hi;
        reader.Fail(range.str());
    }
    return value;
}

TWave ParseWave(const SourceReader& reader, const std::string& word)
{
    // Wave names match only exactly, in lower case.
    static const std::map<std::string, TWave> waves = {{"square", TWave::Square}, {"triangle", TWave::Triangle},
                                                       {"sine", TWave::Sine},     {"saw", TWave::Saw},
                                                       {"noise", TWave::Noise}};
    const auto found = waves.find(word);
    if (found == waves.end()) {
        reader.Fail("wave \"" + word + "\" is none of square, triangle, sine, saw, noise");
    }
    return found->second;
}

// "C4", "F#3", "Bb5", each optionally "*BEATS" or "/PARTS"; "-" is a rest.
TNote ParseNote(const SourceReader& reader, const std::string& word)
{
    TNote note;
    std::string pitch = word;
    // The first * or / splits the length from the pitch: "C4*2" lasts 2 beats and "C4/4" a quarter
    // beat. Without either, the note keeps TNote's default length.
    const std::size_t mark = word.find_first_of("*/");
    if (mark != std::string::npos) {
        pitch = word.substr(0, mark);
        // Since n lies between 0.125 and 16, a note lasts from 1/16 of a beat up to 16 beats.
        const double n = ParseNumber(reader, word.substr(mark + 1), 0.125, 16.0, "the length of note \"" + word + "\"");
        note.Beats = word[mark] == '*' ? n : 1.0 / n;
    }
    // A rest is checked after the length is split off, so "-*2" is a two-beat rest whose pitch
    // stays at TNote's default.
    if (pitch == "-") {
        return note;
    }
    // Semitones from A within the same octave: C is 9 below A, and B is 2 above.
    static const std::map<char, int> steps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                              {'G', -2}, {'A', 0},  {'B', 2}};
    const auto step = pitch.empty() ? steps.end() : steps.find(pitch[0]);
    std::size_t at = 1;
    int semitone = step == steps.end() ? 0 : step->second;
    if (at < pitch.size() && (pitch[at] == '#' || pitch[at] == 'b')) {
        semitone += pitch[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one character must remain after the name and accidental, an octave digit from 1 to
    // 7. "C", "C44" and lower-case names fail.
    if (step == steps.end() || at + 1 != pitch.size() || pitch[at] < '1' || pitch[at] > '7') {
        reader.Fail("note \"" + word + "\" is not a name A to G, a # or b, an octave 1 to 7 (as C4, F#3, Bb5) or -");
    }
    // Octave 4 is the reference. F#3 is -4 + 1 - 12 = -15 semitones, about 185 Hz; Bb5 is 2 - 1 +
    // 12 = 13, about 932 Hz; A4 is 440 Hz.
    semitone += (pitch[at] - '4') * 12;
    note.Hz = 440.0 * std::pow(2.0, semitone / 12.0);
    return note;
}

void ExpectWords(const SourceReader& reader, const std::vector<std::string>& words, std::size_t lo, std::size_t hi)
{
    // words[0] is the key, so only the values are counted. The message reads "takes 1 value" or
    // "takes 1 or 2 values".
    if (words.size() - 1 < lo || words.size() - 1 > hi) {
        reader.Fail("\"" + words[0] + "\" takes " +
                    (lo == hi ? std::to_string(lo) : std::to_string(lo) + " or " + std::to_string(hi)) +
                    (hi == 1 ? " value" : " values"));
    }
}

}  // namespace

double SoundSeconds(const TSoundSource& source)
{
    // A sound without notes lasts its envelope. One with notes lasts its beats at the tempo: 8
    // beats at 120 give 4 seconds.
    if (source.Notes.empty()) {
        return source.Attack + source.Hold + source.Release;
    }
    double beats = 0.0;
    for (const TNote& note : source.Notes) {
        beats += note.Beats;
    }
    return beats * 60.0 / source.Tempo;
}

TSoundSource ParseSoundSource(const std::string& text, const std::string& fileName)
{
    TSoundSource source;
    SourceReader reader(fileName);
    bool havePitch = false;
    reader.ReadLines(text, [&](std::string_view line) {
        // A notes line of millions is refused at the limit, not held whole:
        // the key and one note more than a sound may have are enough to say so.
        std::vector<std::string_view> views;
        SplitWords(line, views, MaxNotes + 2);
        const std::vector<std::string> words(views.begin(), views.end());
        if (words.empty()) {
            return;
        }
        const std::string& key = words[0];
        const auto number = [&](std::size_t i, double lo, double hi) {
            return ParseNumber(reader, words[i], lo, hi, key);
        };
        // A key given again overwrites its earlier value, except notes, which add to the notes
        // read so far.
        if (key == "wave") {
            ExpectWords(reader, words, 1, 1);
            source.Wave = ParseWave(reader, words[1]);
        } else if (key == "duty") {
            ExpectWords(reader, words, 1, 1);
            source.Duty = number(1, 0.05, 0.95);
        } else if (key == "pitch") {
            ExpectWords(reader, words, 1, 2);
            source.PitchStart = number(1, 20.0, 10000.0);
            // One value gives a steady pitch; a second value sets where the pitch ends.
            source.PitchEnd = words.size() > 2 ? number(2, 20.0, 10000.0) : source.PitchStart;
            havePitch = true;
        } else if (key == "vibrato") {
            ExpectWords(reader, words, 2, 2);
            source.VibratoDepth = number(1, 0.0, 12.0);
            source.VibratoRate = number(2, 0.0, 50.0);
        } else if (key == "noise") {
            ExpectWords(reader, words, 1, 1);
            source.Noise = number(1, 0.0, 1.0);
        } else if (key == "attack" || key == "hold" || key == "release") {
            ExpectWords(reader, words, 1, 1);
            const double seconds = number(1, 0.0, MaxSoundSeconds);
            (key == "attack" ? source.Attack : key == "hold" ? source.Hold : source.Release) = seconds;
        } else if (key == "volume") {
            ExpectWords(reader, words, 1, 1);
            source.Volume = number(1, 0.0, 1.0);
        } else if (key == "tempo") {
            ExpectWords(reader, words, 1, 1);
            source.Tempo = number(1, 20.0, 1000.0);
        } else if (key == "notes") {
            if (words.size() < 2) {
                reader.Fail("\"notes\" takes at least one note");
            }
            for (std::size_t i = 1; i < words.size(); ++i) {
                // The limit counts the notes of all notes lines together.
                if (source.Notes.size() == MaxNotes) {
                    reader.Fail("more than " + std::to_string(MaxNotes) + " notes");
                }
                source.Notes.push_back(ParseNote(reader, words[i]));
            }
        } else {
            reader.Fail("\"" + key +
                        "\" is none of wave, duty, pitch, vibrato, noise, attack, hold, release, volume, tempo, notes");
        }
    });
    // This is checked after all lines are read, so the order of the pitch and notes lines does not
    // matter.
    if (havePitch && !source.Notes.empty()) {
        throw ToolError(fileName + ": a sound has a pitch or notes, not both");
    }
    // Read in samples, a sound shorter than one is no sound.
    if (SoundSeconds(source) < 0.001) {
        throw ToolError(fileName + ": the sound lasts no time at all");
    }
    // Each envelope part may reach MaxSoundSeconds on its own. Only their sum, or the length of
    // the notes, is checked against the limit here.
    if (SoundSeconds(source) > MaxSoundSeconds) {
        throw ToolError(fileName + ": the sound lasts longer than " +
                        std::to_string(static_cast<int>(MaxSoundSeconds)) + " seconds");
    }
    return source;
}

}  // namespace ulvaren::tools
