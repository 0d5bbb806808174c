// SPDX-License-Identifier: MIT
// ulvaren-sound: sound sources to WAV files, and a sound heard or drawn
// while it is being made.
#include "SoundCommands.h"

#include "ImageFile.h"
#include "SoundSource.h"
#include "Synth.h"
#include "ToolMain.h"
#include "platform/WavFile.h"

#include <algorithm>
#include <iomanip>

namespace ulvaren::tools {

namespace {

const char* const Usage =
    "usage: ulvaren-sound COMMAND ...\n"
    "  build SOURCE WAV             synthesizes a sound source into a 16-bit mono WAV file\n"
    "  render SOURCE PNG [--width N]\n"
    "                               draws the sound's wave, N pixels wide (100 to 8000)\n"
    "  play SOURCE                  plays the sound on the sound device\n"
    "  info SOURCE|WAV              length, samples and loudest sample\n"
    "Exit status: 0 done, 1 a fault in the data, 2 a wrong command line.\n";

// args holds the source, then the WAV path.
int Build(const std::vector<std::string>& args)
{
    ExpectArgs(args, 2, 2);
    RefuseOverwrite(args[0], args[1]);
    WriteFileBytes(args[1], WavBytes(SynthesizeFile(args[0])));
    return ExitOk;
}

// The wave as a strip: for every column the lowest and highest sample of the
// samples it stands for, so a click or a clipped peak shows at any width.
int Render(std::vector<std::string> args)
{
    // --width and its value are taken out of args first, so RejectUnknownOptions and ExpectArgs
    // see only what remains.
    const std::string widthText = TakeOption(args, "--width");
    RejectUnknownOptions(args);
    ExpectArgs(args, 2, 2);
    // Without --width the strip is 800 pixels wide.
    const int width = widthText.empty() ? 800 : static_cast<int>(ParseNumberArg(widthText, 100, 8000, "--width"));
    const TAudioClip clip = SynthesizeFile(args[0]);
    constexpr int Height = 200;
    TRgbImage image;
    image.Width = width;
    image.Height = Height;
    // Three bytes per pixel in RGB order, all starting as dark gray 24.
    image.Pixels.assign(static_cast<std::size_t>(width) * Height * 3, 24);
    const auto put = [&image](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                                static_cast<std::size_t>(x)) * 3;
        image.Pixels[at] = r;
        image.Pixels[at + 1] = g;
        image.Pixels[at + 2] = b;
    };
    // Maps a 16-bit sample onto the 200 rows with positive values upward: -32768 gives row 199,
    // 32767 gives row 0, and 0 gives row 100, the centre line.
    const auto rowOf = [](int sample) { return (Height - 1) - (sample + 32768) * (Height - 1) / 65535; };
    const std::size_t n = clip.Samples.size();
    for (int x = 0; x < width; ++x) {
        put(x, Height / 2, 70, 70, 70);
        // Column x covers samples from up to to-1, and to is at least from+1, so each column gets
        // a sample even when the clip is shorter than the strip. With 1000 samples and 800
        // columns, column 4 covers sample 5 alone.
        const std::size_t from = n * static_cast<std::size_t>(x) / static_cast<std::size_t>(width);
        const std::size_t to = std::max(from + 1, n * static_cast<std::size_t>(x + 1) / static_cast<std::size_t>(width));
        // Only an empty clip gets here; every column then keeps just the centre line.
        if (from >= n) {
            continue;
        }
        const auto [lo, hi] = std::minmax_element(clip.Samples.begin() + static_cast<std::ptrdiff_t>(from),
                                                  clip.Samples.begin() + static_cast<std::ptrdiff_t>(std::min(to, n)));
        // The highest sample has the smaller row, so the loop paints downward from it to the
        // lowest.
        for (int y = rowOf(*hi); y <= rowOf(*lo); ++y) {
            put(x, y, 120, 220, 140);
        }
    }
    WriteImage(args[1], image);
    return ExitOk;
}

int Play(const std::vector<std::string>& args)
{
    ExpectArgs(args, 1, 1);
    PlayClip(SynthesizeFile(args[0]));
    return ExitOk;
}

int Info(const std::vector<std::string>& args, std::ostream& out)
{
    ExpectArgs(args, 1, 1);
    const std::string& file = args[0];
    TAudioClip clip;
    // Told from its first bytes: a WAV file the game would refuse for its
    // size is refused from its header, as the game does, without reading it.
    if (ReadFileStart(file, 4) == "RIFF") {
        try {
            clip = ReadWav(file);
        } catch (const EWavError& error) {
            // The WAV reader's error is rethrown as ToolError with the same text.
            throw ToolError(error.what());
        }
    } else {
        clip = SynthesizeFile(file);
    }
    int peak = 0;
    for (const int16_t s : clip.Samples) {
        // The magnitude is taken as an int because -32768 has no positive int16; it counts as
        // 32768.
        peak = std::max(peak, s < 0 ? -static_cast<int>(s) : static_cast<int>(s));
    }
    // Length is samples over rate with three decimals: 22050 samples at 44100 Hz print as 0.500 s.
    out << file << ": " << std::fixed << std::setprecision(3)
        << static_cast<double>(clip.Samples.size()) / clip.Rate << " s, " << clip.Samples.size() << " samples at "
        << clip.Rate << " Hz, peak " << peak << "\n";
    return ExitOk;
}

}  // namespace

TAudioClip SynthesizeFile(const std::string& fileName)
{
    return Synthesize(ParseSoundSource(ReadFileBytes(fileName), fileName));
}

int RunSoundTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    using Args = std::vector<std::string>;
    // render takes its args by value because Render removes --width from them. info captures out
    // by reference to print to it.
    return RunCommands("ulvaren-sound", Usage, args, out, err,
                       {
                           {"build", false, [](const Args& a) { return Build(a); }},
                           {"render", true, [](Args a) { return Render(std::move(a)); }},
                           {"play", false, [](const Args& a) { return Play(a); }},
                           {"info", false, [&](const Args& a) { return Info(a, out); }},
                       });
}

}  // namespace ulvaren::tools
