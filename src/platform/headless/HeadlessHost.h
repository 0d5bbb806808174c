// SPDX-License-Identifier: MIT
// The headless backend: no window and no real clock. Its driver (a test or
// the replay runner) delivers ticks, paints and keys one at a time. Message
// boxes are recorded and closed with OK at once; the client area is kept as
// an image, composed only when someone asks for it.
#pragma once

#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/ClientOps.h"
#include "platform/Host.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ulvaren {

struct HeadlessOptions {
    std::string ExeName = "ulvaren";  // full path of the executable it stands for
    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
    ITextRenderer* Text = nullptr;    // not owned
    TWindowSettings Window{};
    // False: nothing is drawn, here or by the game, and the client area
    // stays black.
    bool Pictures = true;
};

class HeadlessHost final : public IHost {
public:
    explicit HeadlessHost(HeadlessOptions options);
    ~HeadlessHost() override;

    // IHost
    void SetCaption(const std::string& caption) override { FCaption = caption; }
    void SetClientSize(int width, int height) override;
    void SetBorderStyle(TBorderStyle style) override;
    void SetPosition(TPosition position) override { FPosition = position; }
    void SetWindowState(TWindowState state) override;
    [[nodiscard]] TRect BoundsRect() const override;
    void SetBoundsRect(const TRect& bounds) override;
    [[nodiscard]] int ClientWidth() const override;
    [[nodiscard]] int ClientHeight() const override;
    void FillClientRect(const TRect& rect, TColor color) override;
    void StretchToClient(const TRect& dest, const TBitmap& source) override;
    void ShowMessage(const std::string& text) override;
    void Run(TApplication& application, TForm& mainForm) override;
    ITextRenderer* Text() override { return FOptions.Text; }
    [[nodiscard]] std::string ExeName() const override { return FOptions.ExeName; }
    [[nodiscard]] TWindowSettings WindowSettings() const override { return FOptions.Window; }
    [[nodiscard]] bool WantsPictures() const override { return FOptions.Pictures; }
    // For the forms made from now on; a form keeps the buffers it was made with.
    void SetPictures(bool pictures) { FOptions.Pictures = pictures; }

    // Driver side. Each returns false when the event was not delivered: the
    // application has ended, or (for Tick) no timer is enabled.
    bool Tick(TApplication& application);
    bool Paint(TApplication& application);
    bool KeyDown(TApplication& application, uint16_t key, TShiftState shift);
    bool KeyUp(TApplication& application, uint16_t key);
    // The player closes the window: the event loop ends.
    void Close(TApplication& application);

    // Boxes shown so far, in order; the driver may clear it.
    std::vector<std::string>& Messages() { return FMessages; }
    [[nodiscard]] const std::string& Caption() const { return FCaption; }
    [[nodiscard]] TBorderStyle BorderStyle() const { return FBorderStyle; }
    [[nodiscard]] TWindowState WindowState() const { return FWindowState; }
    [[nodiscard]] bool Shown() const { return FShown; }
    // Marks the window shown, centring it when its position asks for that.
    void Show();

    // The client area as last presented (letterbox bars included).
    const TBitmap& ClientImage();

private:
    [[nodiscard]] bool Fullscreen() const;
    void ResizeClient();
    void Materialise();
    void ApplyOp(const TClientOps::Op& op);

    HeadlessOptions FOptions;
    std::string FCaption;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    TPosition FPosition = TPosition::poDesigned;
    TWindowState FWindowState = TWindowState::wsNormal;
    int FClientWidth = 0;
    int FClientHeight = 0;
    int FLeft = 0;  // outer bounds' top-left corner
    int FTop = 0;
    bool FShown = false;
    std::vector<std::string> FMessages;

    // What reached the client area: FClient, then the pending operations in
    // order. The source of a pending stretch is kept in FSnapshot.
    std::unique_ptr<TBitmap> FClient;
    TClientOps FOps;
    std::unique_ptr<TBitmap> FSnapshot;
};

}  // namespace ulvaren
