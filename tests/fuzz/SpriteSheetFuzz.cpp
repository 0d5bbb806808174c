// SPDX-License-Identifier: MIT
// The sprite sheet parser on any text: a fault is a ToolError; every sprite
// it gives holds W x H pixels and mirrors to the same size.
#include "FuzzSupport.h"

#include "SheetPixels.h"
#include "SpriteSheet.h"
#include "ToolMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace ulvaren;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<tools::NamedSprite> sprites;
    try {
        sprites = tools::ParseSpriteSheet(text, "fuzz.sheet");
    } catch (const tools::ToolError&) {
        return 0;
    }
    for (const tools::NamedSprite& s : sprites) {
        const std::size_t pixels = static_cast<std::size_t>(s.Sprite.W) * s.Sprite.H;
        if (s.Sprite.Pixels.size() != pixels || s.Name.empty()) {
            fuzz::Broken("a sheet sprite without W x H pixels or a name");
        }
        if (tools::MirrorSprite(s.Sprite).Pixels.size() != pixels) {
            fuzz::Broken("a mirror of another size");
        }
    }
    return 0;
}
