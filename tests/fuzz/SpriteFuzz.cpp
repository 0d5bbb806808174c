// SPDX-License-Identifier: MIT
// The sprite decoder on any bytes: it raises the game's errors or loads a
// picture the blitter can draw, and never takes more memory for pixels than
// the file holds.
#include "FuzzSupport.h"

#include "graphics/SpriteFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace ulvaren;
    TSprite S{7, 7, std::vector<uint8_t>(49, 1)};
    bool loaded = false;
    try {
        DecodeSprite(std::span<const uint8_t>(data, size), S);
        loaded = true;
    } catch (const Exception&) {
        loaded = false;
    }
    if (S.Pixels.size() + 4 > size && !S.Pixels.empty()) {
        fuzz::Broken("more pixels than the file holds");
    }
    if (loaded && S.Pixels.size() != static_cast<std::size_t>(S.W) * S.H) {
        fuzz::Broken("a loaded sprite without W x H pixels");
    }
    if (!loaded && !S.Pixels.empty()) {
        fuzz::Broken("a failed load kept pixels");
    }
    return 0;
}
