// SPDX-License-Identifier: MIT
// The collision query: the tile value under a point of the frame.
#include "GameMain.h"

namespace ulvaren {

uint8_t TForm1::FieldItem(int32_t AX, int32_t AY) const
{
    if (!FGameField) {
        return 0;
    }
    // Trunc((AX + 31) / 31 + 0.5) and Trunc((AY + 12) / 24 + 0.5), in exact
    // integers: C++ division truncates toward zero as Trunc does.
    const int64_t tX = (2 * static_cast<int64_t>(AX) + 93) / 62;
    const int64_t tY = (static_cast<int64_t>(AY) + 24) / 24;
    const int64_t Idx = tY * 10 + tX;
    if (Idx < 1 || Idx > 80) {
        return 0;
    }
    return (*FGameField)[Idx];
}

}  // namespace ulvaren
