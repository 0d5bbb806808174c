// SPDX-License-Identifier: MIT
// Composing a play frame, presenting the frame buffer in the window, and the
// switch between the window and full screen.
#include "GameMain.h"

#include <cmath>

namespace ulvaren {

namespace {

// The integer part of factor * scale, taken from the exact product: the
// rounded double product can land on the next integer up (320 * 3.84 on a
// 768-line screen), which would make the picture one line too tall.
int32_t TruncExactProduct(int32_t factor, double scale)
{
    const double product = static_cast<double>(factor) * scale;
    const double error = std::fma(static_cast<double>(factor), scale, -product);
    double whole = std::trunc(product);
    if (whole == product && error < 0.0) {
        whole -= 1.0;
    }
    return static_cast<int32_t>(whole);
}

static_assert(TWindowSettings{}.Scale == SC, "without options the window keeps its own scale");

}  // namespace

TWindowSettings TForm1::PlayerWindow()
{
    return Application().Host().WindowSettings();
}

bool TForm1::PicturesWanted()
{
    return Application().Host().WantsPictures();
}

void TForm1::RenderFrame()
{
    // The hero and the enemies take their steps as they are drawn: those go
    // on whether or not anyone looks.
    const bool pictures = PicturesWanted();
    if (pictures) {
        FBuf->Canvas().Draw(0, 0, *FBack);
    }
    DrawEnemySprites();
    DrawHeroSprites();
    if (pictures) {
        PresentFrame();
    }
}

void TForm1::PresentFrame()
{
    TRect R;
    GetRenderRect(R);
    if (FFullscreen) {
        const int32_t cw = ClientWidth();
        const int32_t ch = ClientHeight();
        TWindowCanvas& canvas = Canvas();
        canvas.Brush.Color = clBlack;
        canvas.FillRect({0, 0, R.Left, ch});
        canvas.FillRect({R.Right, 0, cw, ch});
        canvas.FillRect({0, 0, cw, R.Top});
        canvas.FillRect({0, R.Bottom, cw, ch});
    }
    Canvas().StretchBlt(R, *FBuf);
}

void TForm1::GetRenderRect(TRect& R)
{
    const TWindowSettings settings = PlayerWindow();
    if (!FFullscreen) {
        R = TRect{0, 0, GW * settings.Scale, GH * settings.Scale};
        return;
    }
    const int32_t cw = ClientWidth();
    const int32_t ch = ClientHeight();
    // A screen too small for even one whole multiple falls back to the
    // letterbox, which at least shows the whole picture.
    if (settings.IntegerScale) {
        R = WholeMultipleRect(cw, ch, GW, GH);
        if (R.Width() > 0) {
            return;
        }
    }
    const double scaleX = static_cast<double>(cw) / GW;
    const double scaleY = static_cast<double>(ch) / GH;
    const double scale = scaleX < scaleY ? scaleX : scaleY;
    const int32_t w = TruncExactProduct(GW, scale);
    const int32_t h = TruncExactProduct(GH, scale);
    const int32_t left = (cw - w) / 2;
    const int32_t top = (ch - h) / 2;
    R = TRect{left, top, left + w, top + h};
}

void TForm1::ToggleFullscreen()
{
    FFullscreen = !FFullscreen;
    if (FFullscreen) {
        FWindowedBounds = BoundsRect();
        SetBorderStyle(TBorderStyle::bsNone);
        SetWindowState(TWindowState::wsMaximized);
    } else {
        SetWindowState(TWindowState::wsNormal);
        SetBorderStyle(TBorderStyle::bsSingle);
        SetBoundsRect(FWindowedBounds);
    }
    Canvas().Brush.Color = clBlack;
    Canvas().FillRect(ClientRect());
}

}  // namespace ulvaren
