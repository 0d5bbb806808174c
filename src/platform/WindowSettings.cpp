// Whole-multiple scaling of the presented picture.
#include "platform/WindowSettings.h"

#include <algorithm>

namespace ulvaren {

TRect WholeMultipleRect(int clientW, int clientH, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Integer division floors each axis; the smaller wins. For 320x200 in 1920x1080 that is min(6,
    // 5) = 5.
    const int factor = std::min(clientW / width, clientH / height);
    // Also catches a zero or negative client size.
    if (factor < 1) {
        return {};
    }
    const int w = width * factor;
    const int h = height * factor;
    // For 1600 in 1921 the leftover 321 gives left 160, so the extra pixel lands on the right.
    const int left = (clientW - w) / 2;
    const int top = (clientH - h) / 2;
    return {left, top, left + w, top + h};
}

}  // namespace ulvaren
