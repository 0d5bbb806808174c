// SPDX-License-Identifier: MIT
// Clips and their starts, handed to the page's sound module.
#include "platform/web/WebAudio.h"

#include <emscripten.h>

namespace {

// The samples reach the page as a view into the program's memory. The byte address is shifted
// right by one to index HEAP16, which counts 16-bit elements, so the view covers exactly count
// samples from that point.
EM_JS(void, ulvaren_sound_load, (int number, const char* name, const int16_t* samples, int count, int rate), {
    window.ulvarenSound.load(number, UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
EM_JS(void, ulvaren_sound_play, (int number, int loop), { window.ulvarenSound.play(number, loop !== 0); });
EM_JS(void, ulvaren_sound_stop, (int number), { window.ulvarenSound.stop(number); });
EM_JS(void, ulvaren_sound_muted, (int muted), { window.ulvarenSound.setMuted(muted !== 0); });
EM_JS(void, ulvaren_sound_volume, (int percent), { window.ulvarenSound.setVolume(percent); });
EM_JS(void, ulvaren_sound_forget, (), { window.ulvarenSound.forget(); });

}  // namespace

namespace ulvaren {

void WebAudio::Load(std::vector<TAudioClip> clips)
{
    // The page copies the samples; nothing here needs to keep them.
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const TAudioClip& clip = clips[i];
        // Each clip's number is its position in the vector, and Play and Stop later name it by
        // that number. So clips[0] is clip 0, clips[1] is clip 1, and so on.
        ulvaren_sound_load(static_cast<int>(i), clip.Name.c_str(), clip.Samples.data(),
                           static_cast<int>(clip.Samples.size()), clip.Rate);
    }
}

void WebAudio::Play(std::size_t clip, bool loop)
{
    // The page turns loop back into a boolean with !== 0, so only 1 or 0 is passed.
    ulvaren_sound_play(static_cast<int>(clip), loop ? 1 : 0);
}

void WebAudio::Stop(std::size_t clip)
{
    ulvaren_sound_stop(static_cast<int>(clip));
}

void WebAudio::SetMuted(bool muted)
{
    ulvaren_sound_muted(muted ? 1 : 0);
}

void WebAudio::SetVolume(int percent)
{
    ulvaren_sound_volume(percent);
}

void WebAudio::Forget()
{
    ulvaren_sound_forget();
}

}  // namespace ulvaren
