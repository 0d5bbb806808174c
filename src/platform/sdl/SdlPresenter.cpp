// The client area kept as a short list of operations and replayed on the
// renderer at every present.
#include "platform/sdl/SdlPresenter.h"

#include <algorithm>

namespace ulvaren {

namespace {

bool Contains(const TRect& outer, const TRect& inner)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

bool Empty(const TRect& r)
{
    return r.Left >= r.Right || r.Top >= r.Bottom;
}

TRect Intersect(const TRect& a, const TRect& b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

}  // namespace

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

void SdlPresenter::DropBefore(std::size_t index)
{
    std::move(FOps.begin() + static_cast<std::ptrdiff_t>(index), FOps.begin() + static_cast<std::ptrdiff_t>(FOpCount),
              FOps.begin());
    FOpCount -= index;
}

void SdlPresenter::Append(const Op& op)
{
    if (FOpCount == MaxOps) {
        // The oldest operation is the likeliest to be painted over already.
        DropBefore(1);
    }
    FOps[FOpCount++] = op;
}

void SdlPresenter::Fill(const TRect& rect, TColor color)
{
    FDirty = true;
    const TRect client = ClientRect();
    const TRect clipped = Intersect(rect, client);
    if (Empty(clipped)) {
        return;
    }
    if (clipped == client) {
        // Everything before is painted over; black is what a present starts from.
        FOpCount = 0;
        if (color == clBlack) {
            return;
        }
    }
    Append(Op{false, clipped, color});
}

bool SdlPresenter::Covers(const TRect& dest, std::size_t firstOp) const
{
    const TRect client = ClientRect();
    const TRect clipped = Intersect(dest, client);
    if (Empty(clipped)) {
        return Empty(client);
    }
    // What the stretch leaves uncovered must lie within the fills from firstOp on.
    const std::array<TRect, 4> rest{TRect{0, 0, client.Right, clipped.Top},
                                    TRect{0, clipped.Bottom, client.Right, client.Bottom},
                                    TRect{0, clipped.Top, clipped.Left, clipped.Bottom},
                                    TRect{clipped.Right, clipped.Top, client.Right, clipped.Bottom}};
    return std::all_of(rest.begin(), rest.end(), [&](const TRect& piece) {
        if (Empty(piece)) {
            return true;
        }
        for (std::size_t i = firstOp; i < FOpCount; ++i) {
            if (!FOps[i].Stretch && Contains(FOps[i].Rect, piece)) {
                return true;
            }
        }
        return false;
    });
}

void SdlPresenter::Stretch(const TRect& dest, const TBitmap& source)
{
    FDirty = true;
    std::size_t firstOp = 0;
    std::size_t previous = MaxOps;
    for (std::size_t i = 0; i < FOpCount; ++i) {
        if (FOps[i].Stretch) {
            previous = i;
            firstOp = i + 1;
        }
    }
    if (Covers(dest, firstOp)) {
        DropBefore(firstOp);
    } else if (previous != MaxOps) {
        // One picture is kept, the texture's: the older stretch gives way to
        // this one. The game always stretches to the same rectangle, which the
        // new picture covers again.
        std::move(FOps.begin() + static_cast<std::ptrdiff_t>(previous + 1),
                  FOps.begin() + static_cast<std::ptrdiff_t>(FOpCount),
                  FOps.begin() + static_cast<std::ptrdiff_t>(previous));
        --FOpCount;
    }
    if (Upload(source)) {
        Append(Op{true, dest, clBlack});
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
    for (std::size_t i = 0; i < FOpCount; ++i) {
        const Op& op = FOps[i];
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
    FOpCount = 0;
    FDirty = true;
}

}  // namespace ulvaren
