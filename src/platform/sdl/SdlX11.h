// SPDX-License-Identifier: MIT
// The little the windowed backend asks of the X window system itself, beside
// SDL. Without Xlib at build time both do the safe nothing.
#pragma once

#include "platform/WindowIcon.h"

#include <SDL.h>

#include <vector>

namespace ulvaren {

// Whether the X server the window is on can hand OpenGL to a graphics card
// (direct rendering). Without it OpenGL is a software rasteriser. True where
// it cannot be told.
bool X11HasDirectRendering(SDL_Window& window);

// To be called before SDL starts. SDL wakes its own event wait by sending an
// event to its window from a second connection; when the window is closed
// just then, the server reports that window gone, and Xlib's default answer
// to any error ends the program with status 1. This handler lets that one
// harmless error pass and ends the program on every other, as before.
void TolerateWakeupsToClosedWindows();

// Gives the window every icon of icons, each row by row in 0xAARRGGBB, for
// the window manager to choose the size it shows. False where the window is
// not on X, and nothing was done.
bool X11SetIcons(SDL_Window& window, const std::vector<const TWindowIcon*>& icons);

}  // namespace ulvaren
