// SPDX-License-Identifier: MIT
// The host-facing side of the windowing layer: what a backend provides to the
// application and its form. The game never sees this interface; it reaches
// the backend only through TApplication, TForm and the canvas.
#pragma once

#include "platform/TextRenderer.h"
#include "platform/Types.h"
#include "platform/WindowSettings.h"

#include <string>

namespace ulvaren {

class TApplication;
class TBitmap;
class TForm;

class IHost {
public:
    virtual ~IHost() = default;

    // Window settings. Each call takes effect at once; before the window is
    // first shown they are only remembered.
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual void SetBorderStyle(TBorderStyle style) = 0;
    virtual void SetPosition(TPosition position) = 0;
    virtual void SetWindowState(TWindowState state) = 0;
    [[nodiscard]] virtual TRect BoundsRect() const = 0;
    virtual void SetBoundsRect(const TRect& bounds) = 0;
    [[nodiscard]] virtual int ClientWidth() const = 0;
    [[nodiscard]] virtual int ClientHeight() const = 0;

    // Drawing on the window's client area, in client pixels.
    virtual void FillClientRect(const TRect& rect, TColor color) = 0;
    // Nearest-neighbour stretch of the whole of source into dest.
    virtual void StretchToClient(const TRect& dest, const TBitmap& source) = 0;

    // A modal box with one OK button, centred on the screen, that returns when
    // it is closed. No tick is delivered while it is open.
    virtual void ShowMessage(const std::string& text) = 0;

    // Shows the main form and runs the event loop until the application
    // terminates or the window is closed.
    virtual void Run(TApplication& application, TForm& mainForm) = 0;

    virtual ITextRenderer* Text() = 0;

    // The executable's full path, links resolved; the game folder is its
    // folder. An installed game stands in its installed game folder.
    [[nodiscard]] virtual std::string ExeName() const = 0;

    // What the player asked of the window; a backend that offers no choice
    // keeps the defaults.
    [[nodiscard]] virtual TWindowSettings WindowSettings() const { return {}; }
    // Whether anyone looks at what is drawn. A driver that wants only the
    // game's state (a fuzzer) says no, and the game then composes no picture:
    // its rules never depend on one. Every window says yes.
    [[nodiscard]] virtual bool WantsPictures() const { return true; }
};

}  // namespace ulvaren
