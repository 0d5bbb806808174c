// SPDX-License-Identifier: MIT
// The backend for a libretro frontend: no window of its own. The client
// area is a 32-bit picture (XRGB8888) the size of the frame buffer times the
// chosen scale, handed to the frontend after every frame; a message box is
// passed on as the frontend's on-screen message and closed with OK at once.
// The frontend calls the game once a frame, so there is no loop to run.
#pragma once

#include "platform/FrameScaler.h"
#include "platform/Host.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ulvaren {

struct LibretroHostOptions {
    std::string ExeName;             // stands in the game folder
    ITextRenderer* Text = nullptr;   // not owned
    int FrameWidth = 320;            // the game's picture, unscaled
    int FrameHeight = 200;
    int Scale = 1;
    std::function<void(const std::string& text)> OnMessage;
};

class LibretroHost final : public IHost {
public:
    explicit LibretroHost(LibretroHostOptions options);

    // IHost. The frontend owns the window: its caption, size and placement
    // are not ours to set.
    void SetCaption(const std::string& /*caption*/) override {}
    void SetClientSize(int /*width*/, int /*height*/) override {}
    void SetBorderStyle(TBorderStyle /*style*/) override {}
    void SetPosition(TPosition /*position*/) override {}
    void SetWindowState(TWindowState /*state*/) override {}
    [[nodiscard]] TRect BoundsRect() const override { return {0, 0, ClientWidth(), ClientHeight()}; }
    void SetBoundsRect(const TRect& /*bounds*/) override {}
    [[nodiscard]] int ClientWidth() const override { return FOptions.FrameWidth * FOptions.Scale; }
    [[nodiscard]] int ClientHeight() const override { return FOptions.FrameHeight * FOptions.Scale; }
    void FillClientRect(const TRect& rect, TColor color) override;
    void StretchToClient(const TRect& dest, const TBitmap& source) override;
    void ShowMessage(const std::string& text) override;
    void Run(TApplication& /*application*/, TForm& /*mainForm*/) override {}
    ITextRenderer* Text() override { return FOptions.Text; }
    [[nodiscard]] std::string ExeName() const override { return FOptions.ExeName; }
    [[nodiscard]] TWindowSettings WindowSettings() const override;

    // A new scale clears the picture; the game draws at it from its next frame.
    void SetScale(int scale);
    [[nodiscard]] int Scale() const { return FOptions.Scale; }

    // The client area as last drawn, row after row without gaps.
    [[nodiscard]] const std::vector<uint32_t>& Picture() const { return FPicture; }
    [[nodiscard]] std::size_t Pitch() const { return static_cast<std::size_t>(ClientWidth()) * sizeof(uint32_t); }

private:
    LibretroHostOptions FOptions;
    std::vector<uint32_t> FPicture;
    FrameScaler FScaler;
};

}  // namespace ulvaren
