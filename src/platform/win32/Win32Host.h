// SPDX-License-Identifier: MIT
// The Windows backend: one window drawn with GDI, its message loop and the
// tick timers, on the Win32 API alone. This header shows nothing of the
// system's headers, so the program entry can make the backend without them.
#pragma once

#include "platform/Controls.h"
#include "platform/Errors.h"
#include "platform/Host.h"
#include "platform/WindowIcon.h"

#include <memory>
#include <string>

namespace ulvaren {

// The window could not be made.
class EWin32Error : public Exception {
public:
    using Exception::Exception;
};

class Win32Host final : public IHost {
public:
    struct Impl;

    // Registers the window class and makes the window, hidden until the
    // message loop runs. Raises EWin32Error, with the system's reason.
    // Keys and pad buttons reach the game through controls.
    static std::unique_ptr<Win32Host> Create(const TWindowSettings& settings = {},
                                             const TControls& controls = DefaultControls());

    explicit Win32Host(std::unique_ptr<Impl> impl);
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;
    ~Win32Host() override;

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

    // The window's icon in its title bar and the task bar, the icon at its
    // own size and twice that; an empty icon leaves the window's as it is.
    void SetIcon(const TWindowIcon& icon);

    // Stands the game in folder instead of the executable's own: it reads
    // its data there as if the program sat in it.
    void SetGameFolder(const std::string& folder);

private:
    std::unique_ptr<Impl> FImpl;
};

}  // namespace ulvaren
