// Browser key events to the virtual-key codes the game reads.
#pragma once

#include <cstdint>
#include <string_view>

namespace ulvaren {

// key and code as the browser's keyboard event gives them. Letters follow the
// symbol the key carries in the current layout, as on the desktop; a layout
// without Latin letters, and digits and punctuation, follow the key's place.
// 0 for keys the game has no code for.
uint16_t VirtualKeyOfWeb(std::string_view key, std::string_view code);

}  // namespace ulvaren
