// SPDX-License-Identifier: MIT
// What the window's client area shows: the fills and the stretched frame of
// the handler that ran last, composed on the renderer and presented once the
// handler has returned. After a present the renderer's back buffer is
// undefined, so every present draws the client area afresh from what it is
// known to hold: black (the form's background), then the kept operations.
#pragma once

#include "platform/Bitmap.h"
#include "platform/ClientOps.h"
#include "platform/Types.h"

#include <SDL.h>

#include <memory>

namespace ulvaren {

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

class SdlPresenter {
public:
    // A renderer for window without vertical sync: the tick, not the display,
    // sets the pace. Null, with SDL's error set, when none can be made.
    static std::unique_ptr<SdlPresenter> Create(SDL_Window& window);

    SdlPresenter(SDL_Window& window, RendererPtr renderer);

    // Both take client rectangles in window units, right and bottom exclusive.
    void Fill(const TRect& rect, TColor color);
    void Stretch(const TRect& dest, const TBitmap& source);

    [[nodiscard]] bool Dirty() const { return FDirty; }
    // Shows what the client area holds.
    void Present();
    // The renderer lost its textures: the kept picture is gone with them, and
    // the client area holds black until the next paint draws it again.
    void Recover();

private:
    [[nodiscard]] TRect ClientRect() const;
    void Append(const TClientOps::Op& op);
    bool Upload(const TBitmap& source);
    [[nodiscard]] SDL_Rect ToOutput(const TRect& rect, int windowW, int windowH, int outputW, int outputH) const;

    SDL_Window& FWindow;
    RendererPtr FRenderer;
    TexturePtr FTexture;
    int FTextureW = 0;
    int FTextureH = 0;
    TClientOps FOps;
    bool FDirty = false;
};

}  // namespace ulvaren
