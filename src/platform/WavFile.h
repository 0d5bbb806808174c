// SPDX-License-Identifier: MIT
// The sound files of the game folder: RIFF WAVE, uncompressed 16-bit mono.
// The sound tool writes them; the program reads them into clips.
#pragma once

#include "platform/Audio.h"

#include <stdexcept>
#include <string>

namespace ulvaren {

// A file that is no sound file we can play; the message names the file.
class EWavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes as a 44-byte header and the samples.
std::string WavBytes(const TAudioClip& clip);

// Reads bytes taken from fileName (named in messages). Chunks other than
// "fmt " and "data" are skipped. Raises EWavError for anything else than
// PCM, 16 bits, one channel, a rate of 8000 to 48000, and for a file cut
// short or longer than MaxWavSeconds.
TAudioClip ParseWav(const std::string& bytes, const std::string& fileName);

// A sound effect or a tune lasts seconds; a file much longer is no sound of
// ours and is not held in memory.
constexpr int MaxWavSeconds = 60;

// Reads and parses the file; EWavError when it cannot be read either.
TAudioClip ReadWav(const std::string& fileName);

}  // namespace ulvaren
