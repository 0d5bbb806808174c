// SPDX-License-Identifier: MIT
// Enlarging the window's icon.
#include "platform/WindowIcon.h"

#include <cstddef>

namespace ulvaren {

TWindowIcon Enlarged(const TWindowIcon& icon, int factor)
{
    TWindowIcon large;
    // A negative factor, an empty icon or a pixel count that does not match Size squared gives an
    // icon of Size 0 with no pixels.
    if (factor < 1 || icon.Size <= 0 || icon.Argb.size() != static_cast<std::size_t>(icon.Size) * icon.Size) {
        return large;
    }
    large.Size = icon.Size * factor;
    large.Argb.reserve(static_cast<std::size_t>(large.Size) * large.Size);
    for (int y = 0; y < large.Size; ++y) {
        for (int x = 0; x < large.Size; ++x) {
            // Nearest neighbour: with factor 3, large rows and columns 0 to 2 all come from source
            // row and column 0.
            large.Argb.push_back(icon.Argb[static_cast<std::size_t>(y / factor) * icon.Size + x / factor]);
        }
    }
    return large;
}

}  // namespace ulvaren
