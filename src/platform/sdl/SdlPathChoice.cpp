// Which present path suits this machine. A graphics card enlarges the picture
// for next to nothing, but where OpenGL is only a software rasteriser (a
// virtual X server, a virtual machine, a remote desktop) it costs several
// times the window surface's processor time, start-up time and memory: the
// rasteriser loads a whole compiler. So the renderer is tried only where the
// window system can hand the drawing to a graphics card, and kept only if
// OpenGL does not turn out to be a software rasteriser after all. The choice
// must be made without starting OpenGL, which alone costs what we want to
// save.
#include "platform/sdl/SdlPresentPath.h"
#include "platform/sdl/SdlX11.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace ulvaren {

namespace {

std::string_view Env(const char* name)
{
    const char* value = SDL_getenv(name);
    return value != nullptr ? value : "";
}

bool HasRenderNode()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

bool GraphicsCardLikely(SDL_Window& window)
{
    const std::string_view softwareOnly = Env("LIBGL_ALWAYS_SOFTWARE");
    if (!softwareOnly.empty() && softwareOnly != "0" && softwareOnly != "false") {
        return false;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "x11") {
        return X11HasDirectRendering(window);
    }
    if (driver == "wayland" || driver == "kmsdrm") {
        return HasRenderNode();
    }
    return false;
}

}  // namespace

std::unique_ptr<PresentPath> ChoosePresentPath(SDL_Window& window)
{
    // For bug reports: either path, whatever the machine.
    const std::string_view forced = Env("ULVAREN_PRESENT");
    if (forced == "surface") {
        return MakeSurfacePath(window);
    }
    if (forced == "renderer") {
        return MakeRendererPath(window, true);
    }
    if (!forced.empty()) {
        std::fprintf(stderr, "ulvaren: ULVAREN_PRESENT is \"surface\" or \"renderer\", not \"%.*s\"; choosing for this machine\n",
                     static_cast<int>(forced.size()), forced.data());
    }
    if (GraphicsCardLikely(window)) {
        if (auto path = MakeRendererPath(window, false)) {
            return path;
        }
    }
    if (auto path = MakeSurfacePath(window)) {
        return path;
    }
    return MakeRendererPath(window, true);
}

}  // namespace ulvaren
