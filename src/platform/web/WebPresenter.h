// SPDX-License-Identifier: MIT
// What the page's canvas shows, and the decision of what reaches it. The
// canvas keeps its pixels between frames, so a frame that would draw exactly
// what is there already (the same picture into the same rectangle, a fill of
// a colour already there) is not drawn again: a still picture costs the
// browser nothing, while the game's world goes on as usual.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulvaren {

// The canvas the presenter draws on.
class IWebCanvas {
public:
    IWebCanvas() = default;
    IWebCanvas(const IWebCanvas&) = delete;
    IWebCanvas& operator=(const IWebCanvas&) = delete;
    virtual ~IWebCanvas() = default;
    virtual void Fill(const TRect& rect, TColor color) = 0;
    // width by height RGBA pixels, stretched into dest.
    virtual void Present(const uint8_t* rgba, int width, int height, const TRect& dest) = 0;
};

class WebPresenter {
public:
    explicit WebPresenter(IWebCanvas& canvas) : FCanvas(canvas) {}

    void Fill(const TRect& rect, TColor color);
    void Stretch(const TRect& dest, const TBitmap& source);
    // The canvas was cleared or resized: nothing of it is known any more.
    void Invalidate();

private:
    struct ShownFill {
        TRect Rect;
        TColor Color = clBlack;
    };
    // Converts source into the kept picture; true when any pixel changed.
    bool Keep(const TBitmap& source);
    void Forget(const TRect& overdrawn);

    IWebCanvas& FCanvas;
    std::vector<uint8_t> FRgba;  // the picture last stretched, as the canvas takes it
    int FWidth = 0;
    int FHeight = 0;
    bool FPictureShown = false;  // the canvas shows FRgba in FDest
    TRect FDest;
    // Fills the canvas still shows, newest last.
    static constexpr std::size_t MaxFills = 8;
    std::array<ShownFill, MaxFills> FFills{};
    std::size_t FFillCount = 0;
};

}  // namespace ulvaren
