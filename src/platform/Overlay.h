// SPDX-License-Identifier: MIT
// What the layer shows over the presented picture for a moment: the pause
// and short notices. It is drawn on a copy of the picture on its way to the
// screen, never into the game's frame buffer, so screenshots, traces and
// recordings never contain it.
#pragma once

#include <string>

namespace ulvaren {

class TBitmap;

struct TOverlay {
    bool Dim = false;   // the picture darkened under the text
    std::string Title;  // large, in the middle
    std::string Line;   // small: below the title, or on a band at the top without one
    friend bool operator==(const TOverlay&, const TOverlay&) = default;
};

// Draws overlay over picture, whose canvas must have a text renderer for the
// texts to show.
void DrawOverlay(TBitmap& picture, const TOverlay& overlay);

}  // namespace ulvaren
