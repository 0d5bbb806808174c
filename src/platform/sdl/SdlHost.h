// SPDX-License-Identifier: MIT
// The windowed backend: one window with a renderer, its event loop and the
// tick timers, on SDL. This header shows nothing of SDL, so the program entry
// and the tools can make the backend without seeing the library.
#pragma once

#include "platform/Controls.h"
#include "platform/Errors.h"
#include "platform/Host.h"
#include "platform/WindowIcon.h"

#include <functional>
#include <memory>
#include <string>

namespace ulvaren {

// The window system could not be reached or refused a window.
class ESdlError : public Exception {
public:
    using Exception::Exception;
};

class SdlHost final : public IHost {
    struct Impl;

public:
    // Starts SDL's video and makes the window, hidden until the event loop
    // runs. Raises ESdlError, with SDL's reason, when there is no display.
    // Keys and pad buttons reach the game through controls.
    static std::unique_ptr<SdlHost> Create(const TWindowSettings& settings = {},
                                           const TControls& controls = DefaultControls());

    explicit SdlHost(std::unique_ptr<Impl> impl);
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;
    ~SdlHost() override;

    void SetCaption(const std::string& caption) override;
    void SetClientSize(int width, int height) override;
    void SetBorderStyle(TBorderStyle style) override;
    void SetPosition(TPosition position) override;
    void SetWindowState(TWindowState state) override;
    [[nodiscard]] TRect BoundsRect() const override;
    void SetBoundsRect(const TRect& bounds) override;
    [[nodiscard]] int ClientWidth() const override;
    [[nodiscard]] int ClientHeight() const override;
    void FillClientRect(const TRect& rect, TColor color) override;
    void StretchToClient(const TRect& dest, const TBitmap& source) override;
    void ShowMessage(const std::string& text) override;
    void Run(TApplication& application, TForm& mainForm) override;
    ITextRenderer* Text() override;
    [[nodiscard]] std::string ExeName() const override;
    [[nodiscard]] TWindowSettings WindowSettings() const override;
    // The window's icon, given at the size it was drawn; the window system is
    // offered it twice as large as well.
    void SetIcon(const TWindowIcon& icon);
    // A short notice over the picture for a moment, never in the frame buffer.
    void ShowNotice(const std::string& text);

    // Stands the game in folder instead of the executable's own: it reads
    // its data there as if the program sat in it.
    void SetGameFolder(const std::string& folder);

    // How frames reach the screen on this machine: "surface" or "renderer".
    [[nodiscard]] std::string PresentPathName() const;
    // For measuring tools: told after every present a handler asked for
    // whether the screen was drawn (true) or already showed the frame.
    void SetPresentObserver(std::function<void(bool drawn)> observer);

private:
    std::unique_ptr<Impl> FImpl;
};

}  // namespace ulvaren
