// SPDX-License-Identifier: MIT
// A picture for the window's icon, as a backend hands it to its window system.
#pragma once

#include <cstdint>
#include <vector>

namespace ulvaren {

struct TWindowIcon {
    int Size = 0;                 // width and height
    std::vector<uint32_t> Argb;   // Size x Size pixels, row by row, 0xAARRGGBB
};

// The icon enlarged by factor, each pixel repeated, as pixel art stays sharp.
TWindowIcon Enlarged(const TWindowIcon& icon, int factor);

}  // namespace ulvaren
