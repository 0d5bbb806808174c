// Presenting through SDL's renderer: the picture goes up as a texture and the
// graphics card enlarges it. After a present the renderer's back buffer is
// undefined, so every present draws the client area afresh from what it is
// known to hold: black where the operations leave it, then the operations.
#include "platform/sdl/SdlPresentPath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace ulvaren {

namespace {

constexpr std::array<std::string_view, 4> SoftwareRasterisers{"llvmpipe", "softpipe", "swrast", "software"};

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

class RendererPath final : public PresentPath {
public:
    explicit RendererPath(RendererPtr renderer) : FRenderer(std::move(renderer)) {}

    [[nodiscard]] const char* Name() const override { return "renderer"; }
    bool Show(const PresentRequest& request) override;
    void Lost() override { FTexture.reset(); }

private:
    bool Upload(const KeptFrame& frame);

    RendererPtr FRenderer;
    TexturePtr FTexture;
    int FTextureW = 0;
    int FTextureH = 0;
};

bool RendererPath::Upload(const KeptFrame& frame)
{
    if (!FTexture || FTextureW != frame.Width || FTextureH != frame.Height) {
        FTexture.reset(SDL_CreateTexture(FRenderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         frame.Width, frame.Height));
        if (!FTexture) {
            return false;
        }
        SDL_SetTextureScaleMode(FTexture.get(), SDL_ScaleModeNearest);
        FTextureW = frame.Width;
        FTextureH = frame.Height;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(FTexture.get(), nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    const uint8_t* in = frame.Pixels.data();
    for (int y = 0; y < frame.Height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < frame.Width; ++x, in += 3) {
            out[x] = 0xFF000000U | (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[1]) << 8) | in[0];
        }
    }
    SDL_UnlockTexture(FTexture.get());
    return true;
}

bool RendererPath::Show(const PresentRequest& request)
{
    const bool haveTexture = FTexture && FTextureW == request.Frame.Width && FTextureH == request.Frame.Height;
    const bool pictureReady = request.Ops.LastStretch() == TClientOps::None || (haveTexture && !request.FrameChanged) ||
                              Upload(request.Frame);
    int outputW = request.Client.Width();
    int outputH = request.Client.Height();
    SDL_GetRendererOutputSize(FRenderer.get(), &outputW, &outputH);

    SDL_Renderer* renderer = FRenderer.get();
    if (!request.Covered || !pictureReady) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    for (std::size_t i = 0; i < request.Ops.Count(); ++i) {
        const TClientOps::Op& op = request.Ops[i];
        const SDL_Rect target = ToOutput(op.Rect, request.Client.Width(), request.Client.Height(), outputW, outputH);
        if (!op.Stretch) {
            SDL_SetRenderDrawColor(renderer, RedOf(op.Color), GreenOf(op.Color), BlueOf(op.Color), 255);
            SDL_RenderFillRect(renderer, &target);
        } else if (pictureReady) {
            SDL_RenderCopy(renderer, FTexture.get(), nullptr, &target);
        }
    }
    SDL_RenderPresent(renderer);
    return pictureReady;
}

// Whether the renderer draws with the processor: SDL's own software renderer,
// or OpenGL as done by a software rasteriser, which costs more than enlarging
// the picture here and loads a compiler's worth of libraries.
bool DrawsInSoftware(SDL_Renderer& renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(&renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return true;
    }
    const std::string_view name = info.name != nullptr ? info.name : "";
    if (name.substr(0, 6) != "opengl") {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString != nullptr ? getString(GlRenderer) : nullptr;
    if (text == nullptr) {
        return false;
    }
    std::string lower(reinterpret_cast<const char*>(text));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(SoftwareRasterisers.begin(), SoftwareRasterisers.end(),
                       [&](std::string_view known) { return lower.find(known) != std::string::npos; });
}

}  // namespace

std::unique_ptr<PresentPath> MakeRendererPath(SDL_Window& window, bool acceptSoftware)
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
    if (!acceptSoftware && DrawsInSoftware(*renderer)) {
        SDL_SetError("the renderer draws in software");
        return nullptr;
    }
    return std::make_unique<RendererPath>(std::move(renderer));
}

}  // namespace ulvaren
