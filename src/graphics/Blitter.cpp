// SPDX-License-Identifier: MIT
// The one way pictures reach a bitmap: palette indices to 24-bit pixels,
// index 0 transparent, clipped to the 320 by 200 frame.
#include "GameMain.h"

#include <algorithm>

namespace ulvaren {

void TForm1::BlitSprite(TBitmap& ABmp, int32_t AX, int32_t AY, const TSprite& S)
{
    if (S.W == 0 || S.H == 0 || S.Pixels.empty() || !PicturesWanted()) {
        return;
    }
    // Only the columns inside the frame are visited; the rest are skipped as
    // the clipping test would skip them one by one.
    const int64_t firstCol = AX < 0 ? -static_cast<int64_t>(AX) : 0;
    const int64_t lastCol = std::min<int64_t>(S.W, static_cast<int64_t>(GW) - AX);
    if (firstCol >= lastCol) {
        return;
    }
    for (int64_t Row = 0; Row < S.H; ++Row) {
        const int64_t Py = static_cast<int64_t>(AY) + Row;
        if (Py < 0 || Py >= GH) {
            continue;
        }
        uint8_t* PRow = ABmp.ScanLine(static_cast<int>(Py));
        const uint8_t* src = S.Pixels.data() + Row * S.W;
        for (int64_t Col = firstCol; Col < lastCol; ++Col) {
            const uint8_t PixIdx = src[Col];
            if (PixIdx == 0) {
                continue;
            }
            const uint32_t C = FPal.data()[PixIdx];
            uint8_t* p = PRow + 3 * (AX + Col);
            p[0] = static_cast<uint8_t>(C >> 16);
            p[1] = static_cast<uint8_t>(C >> 8);
            p[2] = static_cast<uint8_t>(C);
        }
    }
}

}  // namespace ulvaren
