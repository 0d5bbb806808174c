// SPDX-License-Identifier: MIT
// The title screen: the title picture with the maker's name and the prompt
// fading in below it, and the start keys.
#include "GameMain.h"

#include <algorithm>

namespace ulvaren {

void TForm1::RenderTitle()
{
    // With no pictures wanted, FBuf is empty and nothing is drawn or shown, but TitleTick still
    // counts the fade and watches the start keys.
    if (!PicturesWanted()) {
        return;
    }
    TCanvas& canvas = FBuf->Canvas();
    canvas.Brush.Color = clBlack;
    canvas.FillRect({0, 0, GW, GH});

    if (FTitleSpr.W > 0 && FTitleSpr.H > 0) {
        // The picture is centred across the 320-pixel buffer: one 200 wide starts at x 60.
        const int32_t SX = (GW - static_cast<int32_t>(FTitleSpr.W)) / 2;
        const int32_t SY = 40;
        BlitSprite(*FBuf, SX, SY, FTitleSpr);
    }

    // Alpha climbs by 4 per tick and is clamped: step 10 gives 40, and step 64 gives 256, which is
    // held at 255.
    const auto Alpha = static_cast<uint8_t>(std::min<int64_t>(static_cast<int64_t>(FFadeStep) * 4, 255));
    if (Alpha > 0) {
        canvas.Font.Name = "Arial";
        canvas.Font.Size = 10;
        canvas.Font.Bold = true;
        canvas.Font.Color = RGBColor(Alpha, Alpha / 4, 0);
        // A clear brush paints only the glyphs over the picture. The brush goes back to solid
        // below, which the black FillRect at the top of the next call relies on.
        canvas.Brush.Style = TBrushStyle::bsClear;
        int32_t TxtW = canvas.TextWidth("Vornack");
        canvas.TextOut((GW - TxtW) / 2, 120, "Vornack");

        canvas.Font.Size = 7;
        canvas.Font.Color = RGBColor(Alpha / 2, Alpha / 2, Alpha / 2);
        TxtW = canvas.TextWidth("Press any key to start");
        canvas.TextOut((GW - TxtW) / 2, 145, "Press any key to start");
        canvas.Brush.Style = TBrushStyle::bsSolid;
    }

    PresentFrame();
}

bool TForm1::TitleSettled() const
{
    // This must test the same start keys as TitleTick; a key missing here would let idle ticks
    // pass over the key that starts the game.
    return FState == TGameState::gsTitle && FFadeStep >= 64 && !FQuit && !FKeys[vk::Space] && !FKeys[vk::Return] &&
           !FKeys['Z'] && !FKeys[vk::Left] && !FKeys[vk::Right];
}

void TForm1::TitleTick()
{
    if (FFadeStep < 64) {
        ++FFadeStep;
    }
    RenderTitle();
    // Keys are read after the render and cleared before GameInit. The start key therefore does not
    // also count as held in the first play tick, until a new key-down sets it again.
    if (FKeys[vk::Space] || FKeys[vk::Return] || FKeys['Z'] || FKeys[vk::Left] || FKeys[vk::Right]) {
        FState = TGameState::gsPlaying;
        FKeys.Fill(false);
        GameInit();
    }
}

}  // namespace ulvaren
