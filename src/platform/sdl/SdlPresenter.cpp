// SPDX-License-Identifier: MIT
// The client area kept as a short list of operations and replayed on the
// renderer at every present.
#include "platform/sdl/SdlPresenter.h"

#include <algorithm>

namespace ulvaren {

std::unique_ptr<SdlPresenter> SdlPresenter::Create(SDL_Window& window)
{
    // Vertical sync would hold every present until the display's next frame
    // and so tie the game's speed to the display's.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Pixels are repeated when the frame is enlarged, never smoothed.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    RendererPtr renderer(SDL_CreateRenderer(&window, -1, 0));
    if (!renderer) {
        renderer.reset(SDL_CreateRenderer(&window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) {
        return nullptr;
    }
    return std::make_unique<SdlPresenter>(window, std::move(renderer));
}

SdlPresenter::SdlPresenter(SDL_Window& window, RendererPtr renderer)
    : FWindow(window), FRenderer(std::move(renderer))
{
}

TRect SdlPresenter::ClientRect() const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(&FWindow, &w, &h);
    return {0, 0, w, h};
}

void SdlPresenter::Append(const TClientOps::Op& op)
{
    if (FOps.Full()) {
        // The oldest operation is the likeliest to be painted over already.
        FOps.DropBefore(1);
    }
    FOps.Append(op);
}

void SdlPresenter::Fill(const TRect& rect, TColor color)
{
    FDirty = true;
    const TRect client = ClientRect();
    const TRect clipped = Intersect(rect, client);
    if (IsEmpty(clipped)) {
        return;
    }
    if (clipped == client) {
        // Everything before is painted over; black is what a present starts from.
        FOps.Clear();
        if (color == clBlack) {
            return;
        }
    }
    Append(TClientOps::Op{false, clipped, color});
}

void SdlPresenter::Stretch(const TRect& dest, const TBitmap& source)
{
    FDirty = true;
    const std::size_t previous = FOps.LastStretch();
    const std::size_t firstOp = previous == TClientOps::None ? 0 : previous + 1;
    if (FOps.Covers(dest, firstOp, ClientRect())) {
        FOps.DropBefore(firstOp);
    } else if (previous != TClientOps::None) {
        // One picture is kept, the texture's: the older stretch gives way to
        // this one. The game always stretches to the same rectangle, which the
        // new picture covers again.
        FOps.Erase(previous);
    }
    if (Upload(source)) {
        Append(TClientOps::Op{true, dest, clBlack});
    }
}

bool SdlPresenter::Upload(const TBitmap& source)
{
    const int w = source.Width();
    const int h = source.Height();
    if (w <= 0 || h <= 0) {
        return false;
    }
    if (!FTexture || FTextureW != w || FTextureH != h) {
        FTexture.reset(SDL_CreateTexture(FRenderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
        if (!FTexture) {
            return false;
        }
        SDL_SetTextureScaleMode(FTexture.get(), SDL_ScaleModeNearest);
        FTextureW = w;
        FTextureH = h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(FTexture.get(), nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = source.ScanLine(y);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < w; ++x, in += TBitmap::BytesPerPixel) {
            out[x] = 0xFF000000U | (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[1]) << 8) | in[0];
        }
    }
    SDL_UnlockTexture(FTexture.get());
    return true;
}

SDL_Rect SdlPresenter::ToOutput(const TRect& rect, int windowW, int windowH, int outputW, int outputH) const
{
    // On a high-density display the output has more pixels than the window
    // has units; the picture keeps its place and size in window units.
    const auto scale = [](int32_t v, int window, int output) {
        return window > 0 ? static_cast<int>(static_cast<int64_t>(v) * output / window) : v;
    };
    const int left = scale(rect.Left, windowW, outputW);
    const int top = scale(rect.Top, windowH, outputH);
    return SDL_Rect{left, top, scale(rect.Right, windowW, outputW) - left, scale(rect.Bottom, windowH, outputH) - top};
}

void SdlPresenter::Present()
{
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(&FWindow, &windowW, &windowH);
    int outputW = windowW;
    int outputH = windowH;
    SDL_GetRendererOutputSize(FRenderer.get(), &outputW, &outputH);

    SDL_Renderer* renderer = FRenderer.get();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (std::size_t i = 0; i < FOps.Count(); ++i) {
        const TClientOps::Op& op = FOps[i];
        const SDL_Rect target = ToOutput(op.Rect, windowW, windowH, outputW, outputH);
        if (op.Stretch) {
            SDL_RenderCopy(renderer, FTexture.get(), nullptr, &target);
        } else {
            SDL_SetRenderDrawColor(renderer, RedOf(op.Color), GreenOf(op.Color), BlueOf(op.Color), 255);
            SDL_RenderFillRect(renderer, &target);
        }
    }
    SDL_RenderPresent(renderer);
    FDirty = false;
}

void SdlPresenter::Recover()
{
    FTexture.reset();
    FTextureW = 0;
    FTextureH = 0;
    FOps.Clear();
    FDirty = true;
}

}  // namespace ulvaren
