// SPDX-License-Identifier: MIT
// Reading the window's icon from its sprite file.
#include "app/WindowIcon.h"

#include "graphics/SpriteFile.h"

#include <exception>

namespace ulvaren {

TWindowIcon LoadWindowIcon(const std::string& fileName)
{
    TSprite sprite;
    try {
        if (!LoadSpriteFile(fileName, sprite)) {
            return {};
        }
    } catch (const std::exception&) {
        return {};
    }
    const std::size_t count = static_cast<std::size_t>(sprite.W) * sprite.H;
    if (sprite.W == 0 || sprite.W != sprite.H || sprite.Pixels.size() != count) {
        return {};
    }
    TWindowIcon icon;
    icon.Size = sprite.W;
    icon.Argb.reserve(count);
    for (const uint8_t index : sprite.Pixels) {
        // Index 0 is the transparent one, as when a sprite is drawn.
        const std::size_t at = 3U * index;
        const uint32_t rgb = (static_cast<uint32_t>(VGA_PAL_RGB[at]) << 16) |
                             (static_cast<uint32_t>(VGA_PAL_RGB[at + 1]) << 8) | VGA_PAL_RGB[at + 2];
        icon.Argb.push_back(index == 0 ? 0U : 0xFF000000U | rgb);
    }
    return icon;
}

}  // namespace ulvaren
