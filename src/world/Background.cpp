// SPDX-License-Identifier: MIT
// Drawing a screen's tiles into the background bitmap, once per screen.
#include "GameMain.h"

namespace ulvaren {

void TForm1::RenderBackground()
{
    if (!PicturesWanted()) {
        return;
    }
    TCanvas& canvas = FBack->Canvas();
    canvas.Brush.Color = clBlack;
    canvas.FillRect({0, 0, GW, GH});
    if (!FGameField) {
        return;
    }
    // Cells in order, so a tile larger than its cell lies under the cells to
    // its right and below it.
    for (int N = 1; N <= 80; ++N) {
        const uint8_t SprIdx = (*FGameField)[N];
        if (SprIdx >= 1 && SprIdx <= 50) {
            const int32_t Xm = (N - 1) % 10;
            const int32_t Ym = (N - 1) / 10;
            BlitSprite(*FBack, Xm * 31, Ym * 24, FBgSpr[SprIdx]);
        }
    }
}

}  // namespace ulvaren
