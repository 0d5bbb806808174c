// SPDX-License-Identifier: MIT
// What the window's client area shows: the fills and the stretched frame of
// the handler that ran last, kept as a short list of operations and shown once
// the handler has returned, along the present path chosen at start-up. A
// present that would show exactly what the screen already shows (the same
// operations, a byte-identical picture, and a window that has not been
// exposed or resized since) is skipped: the game's world goes on, only the
// copy to the screen is saved.
#pragma once

#include "platform/Bitmap.h"
#include "platform/ClientOps.h"
#include "platform/Overlay.h"
#include "platform/Types.h"
#include "platform/sdl/SdlPresentPath.h"

#include <SDL.h>

#include <memory>
#include <optional>

namespace ulvaren {

class SdlPresenter {
public:
    // The path for this machine (see ChoosePresentPath). Null, with SDL's
    // error set, when the window can be drawn on in no way.
    // Overlays write their texts with text.
    static std::unique_ptr<SdlPresenter> Create(SDL_Window& window, ITextRenderer* text);

    SdlPresenter(SDL_Window& window, std::unique_ptr<PresentPath> path, ITextRenderer* text);

    // Both take client rectangles in window units, right and bottom exclusive.
    void Fill(const TRect& rect, TColor color);
    void Stretch(const TRect& dest, const TBitmap& source);

    [[nodiscard]] bool Dirty() const { return FDirty; }
    // Shows what the client area holds, unless the screen shows it already.
    // True when the screen was drawn.
    bool Present();
    // The screen no longer shows the last present (exposed, resized, covered
    // by another window): the next present draws everything.
    void Invalidate() { FShown = false; }
    // The renderer lost its textures: the kept picture is gone with them, and
    // the client area holds black until the next paint draws it again.
    void Recover();
    // What shows over the picture from the next present on; none without.
    void SetOverlay(std::optional<TOverlay> overlay);

    [[nodiscard]] const char* PathName() const { return FPath->Name(); }

private:
    [[nodiscard]] TRect ClientRect() const;
    void Append(const TClientOps::Op& op);
    bool Keep(const TBitmap& source);
    [[nodiscard]] bool Covered(const TRect& client) const;
    // The kept picture with the overlay drawn over a copy of it.
    const KeptFrame& Overlaid();

    SDL_Window& FWindow;
    std::unique_ptr<PresentPath> FPath;
    TClientOps FOps;
    KeptFrame FFrame;
    bool FDirty = false;
    bool FFrameChanged = true;
    // What the screen shows: these operations over this client area, with
    // FFrame as it was unless FFrameChanged.
    bool FShown = false;
    TClientOps FShownOps;
    TRect FShownClient;
    ITextRenderer* FText;
    std::optional<TOverlay> FOverlay;
    std::unique_ptr<TBitmap> FOverlayPicture;
    KeptFrame FOverlaidFrame;
};

}  // namespace ulvaren
