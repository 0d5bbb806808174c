// SPDX-License-Identifier: MIT
// Asking the X server directly, through Xlib, where SDL has no call for it.
#include "platform/sdl/SdlX11.h"

#if defined(ULVAREN_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <array>

#include <cstdio>
#include <cstdlib>
#endif

namespace ulvaren {

#if defined(ULVAREN_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

int OnXError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d.%d, resource 0x%lx)\n", text, error->request_code,
                 error->minor_code, error->resourceid);
    std::exit(1);
}

}  // namespace

bool X11HasDirectRendering(SDL_Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(&window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // Direct rendering on a graphics card goes through one of these; a server
    // without them leaves OpenGL to a software rasteriser.
    for (const char* extension : std::array<const char*, 3>{"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error) != 0) {
            return true;
        }
    }
    return false;
}

void TolerateWakeupsToClosedWindows()
{
    XSetErrorHandler(OnXError);
}

bool X11SetIcons(SDL_Window& window, const std::vector<const TWindowIcon*>& icons)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(&window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // Each icon is its width, its height and its pixels, in longs.
    std::vector<unsigned long> data;
    for (const TWindowIcon* icon : icons) {
        data.push_back(static_cast<unsigned long>(icon->Size));
        data.push_back(static_cast<unsigned long>(icon->Size));
        data.insert(data.end(), icon->Argb.begin(), icon->Argb.end());
    }
    Display* display = info.info.x11.display;
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
    XFlush(display);
    return true;
}

#else

bool X11HasDirectRendering(SDL_Window&)
{
    return true;
}

void TolerateWakeupsToClosedWindows() {}

bool X11SetIcons(SDL_Window&, const std::vector<const TWindowIcon*>&)
{
    return false;
}

#endif

}  // namespace ulvaren
