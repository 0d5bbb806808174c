// How the player wants the window: its size, full screen at start and how a
// full-screen picture is scaled. The defaults are the window the game has
// always had, so a backend that is given nothing changes nothing.
#pragma once

#include "platform/Types.h"

namespace ulvaren {

struct TWindowSettings {
    int Scale = 2;              // the windowed picture is this many times the frame buffer
    bool IntegerScale = false;  // full screen in whole multiples of the frame buffer only
    bool Fullscreen = false;    // full screen from the start
};

// The largest whole multiple of a width by height picture that fits a client
// area of clientW by clientH, centred (a half pixel left over goes right and
// down). Empty when not even the picture itself fits.
TRect WholeMultipleRect(int clientW, int clientH, int width, int height);

}  // namespace ulvaren
