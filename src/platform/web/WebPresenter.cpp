// SPDX-License-Identifier: MIT
// The canvas kept in step with the game's presents, drawing only changes.
#include "platform/web/WebPresenter.h"

#include "platform/ClientOps.h"

namespace ulvaren {

// Forgets the picture and every recorded fill, so the next Fill and the next Stretch each reach
// the canvas whatever they draw.
void WebPresenter::Invalidate()
{
    FPictureShown = false;
    FFillCount = 0;
}

// Drops what a draw over overdrawn may have covered. Any fill that touches it, even partly, is
// removed, and the rest are compacted in place so they stay oldest first. The picture stops
// counting as shown if its rectangle meets it.
void WebPresenter::Forget(const TRect& overdrawn)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < FFillCount; ++i) {
        if (IsEmpty(Intersect(FFills[i].Rect, overdrawn))) {
            FFills[kept++] = FFills[i];
        }
    }
    FFillCount = kept;
    if (FPictureShown && !IsEmpty(Intersect(FDest, overdrawn))) {
        FPictureShown = false;
    }
}

void WebPresenter::Fill(const TRect& rect, TColor color)
{
    if (IsEmpty(rect)) {
        return;
    }
    // A fill is skipped only when one recorded fill of the same colour contains it whole; two
    // fills that cover it only together still let it draw again.
    for (std::size_t i = 0; i < FFillCount; ++i) {
        if (FFills[i].Color == color && Contains(FFills[i].Rect, rect)) {
            return;  // the canvas shows this colour there already
        }
    }
    FCanvas.Fill(rect, color);
    // Forget runs after the draw and before the new entry is recorded, so it drops the older fills
    // under this one but never the new entry itself.
    Forget(rect);
    // With eight recorded, entries 1 to 7 shift down one and the first is lost, so the new fill
    // lands at index 7.
    if (FFillCount == MaxFills) {
        // The oldest is the likeliest to have been painted over.
        for (std::size_t i = 1; i < MaxFills; ++i) {
            FFills[i - 1] = FFills[i];
        }
        --FFillCount;
    }
    FFills[FFillCount++] = ShownFill{rect, color};
}

bool WebPresenter::Keep(const TBitmap& source)
{
    const int w = source.Width();
    const int h = source.Height();
    bool changed = w != FWidth || h != FHeight;
    if (changed) {
        FWidth = w;
        FHeight = h;
        // A fresh buffer holds zeros, so its alpha of 0 differs from 255 and every pixel is
        // written on the first frame after a resize.
        FRgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    }
    uint8_t* out = FRgba.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = source.ScanLine(y);
        for (int x = 0; x < w; ++x, in += TBitmap::BytesPerPixel, out += 4) {
            // The bitmap holds blue, green, red; the canvas wants red first.
            if (out[0] != in[2] || out[1] != in[1] || out[2] != in[0] || out[3] != 255) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
                changed = true;
            }
        }
    }
    return changed;
}

void WebPresenter::Stretch(const TRect& dest, const TBitmap& source)
{
    if (source.Width() <= 0 || source.Height() <= 0 || IsEmpty(dest)) {
        return;
    }
    // Keep runs before the check, so FRgba always holds the newest frame even when the canvas draw
    // is skipped.
    const bool changed = Keep(source);
    if (!changed && FPictureShown && dest == FDest) {
        return;
    }
    FCanvas.Present(FRgba.data(), FWidth, FHeight, dest);
    // Forget runs before FPictureShown is set, because Forget may clear that flag when the old
    // FDest overlaps dest.
    Forget(dest);
    FDest = dest;
    FPictureShown = true;
}

}  // namespace ulvaren
