// SPDX-License-Identifier: MIT
// Fitting the picture into a resized window.
#include "platform/WindowFit.h"

#include "platform/WindowSettings.h"

#include <cstdint>

namespace ulvaren {

TRect FitPicture(int windowW, int windowH, int pictureW, int pictureH, int scale, bool integerScale)
{
    if (pictureW <= 0 || pictureH <= 0 || windowW <= 0 || windowH <= 0) {
        return {};
    }
    if (integerScale && scale > 0) {
        // Dividing by scale recovers the frame buffer size: a 640x400 picture at scale 2 is
        // 320x200, which in 1920x1080 gives 1600x1000 at (160, 40).
        const TRect whole = WholeMultipleRect(windowW, windowH, pictureW / scale, pictureH / scale);
        // An empty rect means not even one multiple fits, so the shape-keeping fit below is used.
        if (whole.Width() > 0) {
            return whole;
        }
    }
    int w = windowW;
    // Fits the width first in 64 bits, then fits the height if too tall: 640x400 in 1000x1000
    // gives 1000x625 at top 187.
    int h = static_cast<int>(static_cast<int64_t>(windowW) * pictureH / pictureW);
    if (h > windowH) {
        h = windowH;
        w = static_cast<int>(static_cast<int64_t>(windowH) * pictureW / pictureH);
    }
    const int left = (windowW - w) / 2;
    const int top = (windowH - h) / 2;
    return {left, top, left + w, top + h};
}

}  // namespace ulvaren
