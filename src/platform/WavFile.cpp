// SPDX-License-Identifier: MIT
// Reading and writing 16-bit mono WAV files, little-endian on every machine.
#include "platform/WavFile.h"

#include "platform/Files.h"

#include <cstdint>
#include <exception>

namespace ulvaren {

namespace {

// Appends v as four bytes, lowest first, so the file is little-endian on any machine; 36 becomes
// 0x24, 0, 0, 0.
void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFFu);
    }
}

void PutU16(std::string& out, uint16_t v)
{
    out += static_cast<char>(v & 0xFFu);
    out += static_cast<char>(v >> 8);
}

// Builds the value from the highest byte down, shifting left each time, so the byte at at ends
// lowest; the caller must ensure four bytes remain.
uint32_t GetU32(const std::string& in, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<uint8_t>(in[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

uint16_t GetU16(const std::string& in, std::size_t at)
{
    // Each byte is cast to uint8_t before combining so that a char above 127 does not sign-extend
    // into the high bits.
    return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) | (static_cast<uint8_t>(in[at + 1]) << 8));
}

}  // namespace

std::string WavBytes(const TAudioClip& clip)
{
    // Two bytes per sample; the header size fields below are derived from this count.
    const auto dataSize = static_cast<uint32_t>(clip.Samples.size() * 2);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk
    // with its header and 8 for the data chunk header, hence 36.
    PutU32(out, 36 + dataSize);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(clip.Rate));
    // Byte rate and, next, block align follow from one channel of two bytes: at 22050 samples per
    // second the byte rate is 44100.
    PutU32(out, static_cast<uint32_t>(clip.Rate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataSize);
    for (const int16_t s : clip.Samples) {
        // The cast keeps the two's-complement bit pattern, so -1 is written as FF FF.
        PutU16(out, static_cast<uint16_t>(s));
    }
    return out;
}

TAudioClip ParseWav(const std::string& bytes, const std::string& fileName)
{
    const auto fail = [&fileName](const std::string& what) -> EWavError {
        return EWavError(fileName + ": " + what);
    };
    // At least 12 bytes are required first, so both compares stay inside the string.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        throw fail("not a WAV file (no RIFF WAVE header)");
    }
    TAudioClip clip;
    bool haveFormat = false;
    std::size_t at = 12;
    while (true) {
        // Cannot underflow: at only grows by amounts already checked against what is left. Which
        // chunk is named depends on whether a fmt chunk has been read.
        if (bytes.size() - at < 8) {
            throw fail(haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk");
        }
        const std::string id = bytes.substr(at, 4);
        // The announced size comes from the file and is checked against left before any bytes are
        // read by it.
        const uint32_t size = GetU32(bytes, at + 4);
        at += 8;
        const std::size_t left = bytes.size() - at;
        if (id == "fmt ") {
            // The fields read reach offset 16; the byte rate and block align at offsets 8 and 12
            // are not checked. Extra bytes in a longer fmt chunk are skipped below like any chunk.
            if (size < 16 || left < 16) {
                throw fail("the \"fmt \" chunk is cut short");
            }
            const uint16_t format = GetU16(bytes, at);
            const uint16_t channels = GetU16(bytes, at + 2);
            const uint32_t rate = GetU32(bytes, at + 4);
            const uint16_t bits = GetU16(bytes, at + 14);
            if (format != 1 || bits != 16) {
                throw fail("not 16-bit PCM (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)");
            }
            if (channels != 1) {
                throw fail("not mono (" + std::to_string(channels) + " channels)");
            }
            if (rate < 8000 || rate > 48000) {
                throw fail("a rate of " + std::to_string(rate) + " samples per second (8000 to 48000 play)");
            }
            clip.Rate = static_cast<int>(rate);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                throw fail("the \"data\" chunk comes before the \"fmt \" chunk");
            }
            if (size > left) {
                throw fail("cut short: " + std::to_string(size) + " bytes of samples announced, " +
                           std::to_string(left) + " there");
            }
            // size / 2 drops an odd last byte. The limit at 44100 per second is 2,646,000 samples;
            // 48000 times 60 still fits in uint32_t.
            if (size / 2 > static_cast<uint32_t>(clip.Rate) * MaxWavSeconds) {
                throw fail("longer than " + std::to_string(MaxWavSeconds) + " seconds");
            }
            clip.Samples.resize(size / 2);
            for (std::size_t i = 0; i < clip.Samples.size(); ++i) {
                // Casting back to int16_t restores negative samples from their bit pattern.
                clip.Samples[i] = static_cast<int16_t>(GetU16(bytes, at + 2 * i));
            }
            // The first data chunk ends the parse; anything after it is ignored.
            return clip;
        }
        // Chunks are padded to an even size.
        const uint64_t skip = static_cast<uint64_t>(size) + (size & 1u);
        if (skip > left) {
            throw fail("the \"" + id + "\" chunk runs past the end of the file");
        }
        at += static_cast<std::size_t>(skip);
    }
}

TAudioClip ReadWav(const std::string& fileName)
{
    std::string bytes;
    try {
        TFileStream stream(fileName);
        // Room for the longest clip at the highest rate and a few chunks of
        // notes: a larger file is not read into memory at all.
        constexpr int64_t MaxBytes = int64_t{48000} * 2 * MaxWavSeconds + 65536;
        // Checked before allocating: MaxBytes is 48000 times 2 times 60 plus 65536, that is
        // 5,825,536 bytes.
        if (stream.Size() > MaxBytes) {
            throw EWavError(fileName + ": longer than " + std::to_string(MaxWavSeconds) + " seconds");
        }
        bytes.resize(static_cast<std::size_t>(stream.Size()));
        // An empty file reads nothing and ParseWav then rejects it for its missing header.
        if (!bytes.empty()) {
            stream.ReadBuffer(bytes.data(), stream.Size());
        }
    } catch (const EWavError&) {
        throw;
    } catch (const std::exception& error) {
        throw EWavError(error.what());
    }
    return ParseWav(bytes, fileName);
}

}  // namespace ulvaren
