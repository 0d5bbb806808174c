// SPDX-License-Identifier: MIT
// Coverage masks blended over a bitmap.
#include "platform/CoverageBlend.h"

#include "platform/Bitmap.h"

#include <algorithm>
#include <cstddef>

namespace ulvaren {

namespace {

uint8_t Blend(uint8_t over, uint8_t under, uint32_t coverage)
{
    // A rounded weighted mean: coverage 255 gives over and 0 gives under. With over 255, under 0
    // and coverage 128: (32640 + 127) / 255 = 128. The largest numerator, 255 * 255 + 127, fits in
    // 32 bits.
    return static_cast<uint8_t>((over * coverage + under * (255 - coverage) + 127) / 255);
}

}  // namespace

// coverage holds width bytes a row, top row first, without padding. The loops run only over the
// part that lies inside target, and the mask is read at the offset from (x, y). Pixels with zero
// coverage are left untouched.
void BlendCoverage(TBitmap& target, int x, int y, TColor color, const uint8_t* coverage, int width, int height)
{
    const int left = std::max(x, 0);
    const int right = std::min(x + width, target.Width());
    const int top = std::max(y, 0);
    const int bottom = std::min(y + height, target.Height());
    const uint8_t blue = BlueOf(color);
    const uint8_t green = GreenOf(color);
    const uint8_t red = RedOf(color);
    for (int row = top; row < bottom; ++row) {
        const uint8_t* mask = coverage + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(width);
        uint8_t* pixels = target.ScanLine(row);
        for (int column = left; column < right; ++column) {
            const uint32_t a = mask[column - x];
            if (a == 0) {
                continue;
            }
            uint8_t* p = pixels + static_cast<std::ptrdiff_t>(column) * TBitmap::BytesPerPixel;
            p[0] = Blend(blue, p[0], a);
            p[1] = Blend(green, p[1], a);
            p[2] = Blend(red, p[2], a);
        }
    }
}

}  // namespace ulvaren
