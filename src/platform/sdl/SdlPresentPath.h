// The two ways a composed client area reaches the screen: through SDL's
// renderer (a graphics card does the enlarging) or through the window's own
// surface (the enlarging is done here, and the window system gets the pixels
// as they are). Which one runs is chosen once, at start-up (SdlPathChoice.cpp).
#pragma once

#include "platform/ClientOps.h"
#include "platform/Types.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ulvaren {

// The last picture given to a stretch, as it was given: rows of blue, green,
// red bytes without padding.
struct KeptFrame {
    std::vector<uint8_t> Pixels;
    int Width = 0;
    int Height = 0;
};

struct PresentRequest {
    const TClientOps& Ops;
    const KeptFrame& Frame;
    TRect Client;           // the client area in window units
    bool Covered = false;   // the operations leave no pixel of the client area to the background
    bool FrameChanged = true;  // the picture is not the one shown last
    // Nothing but the picture may differ from what was shown last: same
    // operations, same window, nothing exposed since.
    bool OnlyFrameChanged = false;
};

class PresentPath {
public:
    PresentPath() = default;
    PresentPath(const PresentPath&) = delete;
    PresentPath& operator=(const PresentPath&) = delete;
    virtual ~PresentPath() = default;

    [[nodiscard]] virtual const char* Name() const = 0;
    // Draws the request on the window, black where no operation paints, and
    // shows it. False when the window had nothing to draw on.
    virtual bool Show(const PresentRequest& request) = 0;
    // The copy of the picture held on the graphics side is gone.
    virtual void Lost() {}
};

// Null, with SDL's error set, when SDL can make no renderer for the window,
// or, unless acceptSoftware, only one that draws with the processor.
std::unique_ptr<PresentPath> MakeRendererPath(SDL_Window& window, bool acceptSoftware);
// Null, with SDL's error set, when the window has no surface.
std::unique_ptr<PresentPath> MakeSurfacePath(SDL_Window& window);
// The path for this machine, or the one ULVAREN_PRESENT names.
std::unique_ptr<PresentPath> ChoosePresentPath(SDL_Window& window);

// A client rectangle in window units as output pixels: on a high-density
// display the output has more pixels than the window has units, and the
// picture keeps its place and size in window units.
inline SDL_Rect ToOutput(const TRect& rect, int windowW, int windowH, int outputW, int outputH)
{
    const auto scale = [](int32_t v, int window, int output) {
        return window > 0 ? static_cast<int>(static_cast<int64_t>(v) * output / window) : v;
    };
    const int left = scale(rect.Left, windowW, outputW);
    const int top = scale(rect.Top, windowH, outputH);
    return SDL_Rect{left, top, scale(rect.Right, windowW, outputW) - left, scale(rect.Bottom, windowH, outputH) - top};
}

}  // namespace ulvaren
