// Presenting through the window's own surface: the picture is enlarged and
// converted to the window's pixel format here, in one pass, and the window
// system copies the pixels to the screen as they are. Where the only OpenGL
// is a software rasteriser this is much the cheaper way; it needs no graphics
// library at all. The surface keeps what was drawn on it, so when only the
// picture changed only the picture is drawn and sent.
#include "platform/FrameScaler.h"
#include "platform/sdl/SdlPresentPath.h"

namespace ulvaren {

namespace {

class SurfacePath final : public PresentPath {
public:
    explicit SurfacePath(SDL_Window& window) : FWindow(window) {}

    [[nodiscard]] const char* Name() const override { return "surface"; }
    bool Show(const PresentRequest& request) override;

private:
    void Draw(SDL_Surface& surface, const TClientOps::Op& op, const SDL_Rect& target, const KeptFrame& frame);
    void StretchConverted(SDL_Surface& surface, const SDL_Rect& target, const KeptFrame& frame);

    SDL_Window& FWindow;
    SDL_Surface* FDrawnOn = nullptr;  // the surface of the last present, still holding it
    FrameScaler FScaler;
    std::vector<uint32_t> FStaging;  // for surfaces that are not 8 bits a channel in 32-bit pixels
};

TRect ToClient(const SDL_Rect& r)
{
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

bool Direct(const SDL_PixelFormat& format)
{
    return format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
}

void SurfacePath::StretchConverted(SDL_Surface& surface, const SDL_Rect& target, const KeptFrame& frame)
{
    const SourcePicture source{frame.Pixels.data(), frame.Width, frame.Height,
                               static_cast<std::ptrdiff_t>(frame.Width) * 3};
    const SDL_PixelFormat& format = *surface.format;
    if (Direct(format)) {
        const DestinationBuffer destination{static_cast<uint8_t*>(surface.pixels), surface.w, surface.h, surface.pitch};
        FScaler.Stretch(source, destination, ToClient(target),
                        PixelLayout{format.Rshift, format.Gshift, format.Bshift, format.Amask});
        return;
    }
    // Rare formats: enlarged here as ARGB, then converted by SDL.
    SDL_Rect visible{};
    const SDL_Rect whole{0, 0, surface.w, surface.h};
    if (SDL_IntersectRect(&target, &whole, &visible) == SDL_FALSE) {
        return;
    }
    FStaging.resize(static_cast<std::size_t>(visible.w) * static_cast<std::size_t>(visible.h));
    const DestinationBuffer staging{reinterpret_cast<uint8_t*>(FStaging.data()), visible.w, visible.h,
                                    static_cast<std::ptrdiff_t>(visible.w) * 4};
    const TRect shifted{target.x - visible.x, target.y - visible.y, target.x - visible.x + target.w,
                        target.y - visible.y + target.h};
    FScaler.Stretch(source, staging, shifted, PixelLayout{16, 8, 0, 0xFF000000U});
    uint8_t* out = static_cast<uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(visible.y) * surface.pitch +
                   static_cast<std::ptrdiff_t>(visible.x) * format.BytesPerPixel;
    SDL_ConvertPixels(visible.w, visible.h, SDL_PIXELFORMAT_ARGB8888, FStaging.data(), visible.w * 4, format.format,
                      out, surface.pitch);
}

void SurfacePath::Draw(SDL_Surface& surface, const TClientOps::Op& op, const SDL_Rect& target, const KeptFrame& frame)
{
    if (op.Stretch) {
        StretchConverted(surface, target, frame);
    } else {
        SDL_FillRect(&surface, &target, SDL_MapRGB(surface.format, RedOf(op.Color), GreenOf(op.Color), BlueOf(op.Color)));
    }
}

bool SurfacePath::Show(const PresentRequest& request)
{
    SDL_Surface* surface = SDL_GetWindowSurface(&FWindow);
    if (surface == nullptr) {
        FDrawnOn = nullptr;
        return false;
    }
    const std::size_t stretch = request.Ops.LastStretch();
    const bool onlyPicture = request.OnlyFrameChanged && surface == FDrawnOn;
    if (onlyPicture && stretch == TClientOps::None) {
        return true;  // a picture that is not shown changed
    }
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    const int clientW = request.Client.Width();
    const int clientH = request.Client.Height();
    SDL_Rect changed{0, 0, surface->w, surface->h};
    if (onlyPicture) {
        // The fills are on the surface already; those after the picture are
        // drawn again only where they lie over it.
        changed = ToOutput(request.Ops[stretch].Rect, clientW, clientH, surface->w, surface->h);
        for (std::size_t i = stretch; i < request.Ops.Count(); ++i) {
            const SDL_Rect target = ToOutput(request.Ops[i].Rect, clientW, clientH, surface->w, surface->h);
            if (i == stretch || SDL_HasIntersection(&target, &changed) == SDL_TRUE) {
                Draw(*surface, request.Ops[i], target, request.Frame);
            }
        }
    } else {
        if (!request.Covered) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        }
        for (std::size_t i = 0; i < request.Ops.Count(); ++i) {
            const SDL_Rect target = ToOutput(request.Ops[i].Rect, clientW, clientH, surface->w, surface->h);
            Draw(*surface, request.Ops[i], target, request.Frame);
        }
    }
    if (locked) {
        SDL_UnlockSurface(surface);
    }
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect sent{};
    if (SDL_IntersectRect(&changed, &whole, &sent) == SDL_FALSE) {
        FDrawnOn = surface;
        return true;
    }
    FDrawnOn = SDL_UpdateWindowSurfaceRects(&FWindow, &sent, 1) == 0 ? surface : nullptr;
    return FDrawnOn != nullptr;
}

}  // namespace

std::unique_ptr<PresentPath> MakeSurfacePath(SDL_Window& window)
{
    // Left to itself SDL would put the window's surface on the screen through
    // an OpenGL texture, which is what this path is here to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(&window) == nullptr) {
        return nullptr;
    }
    return std::make_unique<SurfacePath>(window);
}

}  // namespace ulvaren
