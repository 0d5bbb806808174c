// SPDX-License-Identifier: MIT
// The game-facing window: a top-level form with a caption, a fixed client
// size, a canvas on its client area, key and paint events and the timers it owns.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace ulvaren {

class IHost;
class TApplication;
class TTimer;

// Drawing on the window's client area.
class TWindowCanvas {
public:
    explicit TWindowCanvas(IHost& host) : FHost(host) {}

    TBrush Brush{clBlack, TBrushStyle::bsSolid};

    // Fills r (client pixels, right and bottom exclusive) with Brush.Color.
    void FillRect(const TRect& r);
    // Copies the whole of source into dest, pixels repeated, never smoothed.
    void StretchBlt(const TRect& dest, const TBitmap& source);

private:
    IHost& FHost;
};

class TForm : public TObject {
public:
    explicit TForm(TApplication& application);
    ~TForm() override;

    TApplication& Application() { return FApplication; }

    [[nodiscard]] const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    [[nodiscard]] int ClientWidth() const;
    [[nodiscard]] int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    [[nodiscard]] TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    [[nodiscard]] TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    [[nodiscard]] TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position);
    [[nodiscard]] TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState state);
    // The outer rectangle, frame and title bar included, in screen pixels.
    [[nodiscard]] TRect BoundsRect() const;
    void SetBoundsRect(const TRect& bounds);

    TWindowCanvas& Canvas() { return FCanvas; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    // True while a tick would change nothing, until a key or another event
    // comes: a loop may then let ticks pass unheard. Unset, every tick runs.
    std::function<bool()> TicksIdle;

    // Host side: the timers this form owns, in creation order.
    [[nodiscard]] const std::vector<TTimer*>& Timers() const { return FTimers; }
    void AddTimer(TTimer& timer) { FTimers.push_back(&timer); }

    // Host side: run an event's handler under the application's default
    // error handler. Each returns when the handler has returned or failed.
    // Paints, keys and ticks pass the application's event hooks first.
    void DoCreate();
    void DoDestroy();
    void DoPaint();
    void DoKeyDown(uint16_t& key, TShiftState shift);
    void DoKeyUp(uint16_t& key, TShiftState shift);
    void DoTimer(TTimer& timer);

    // Hook side: an event straight to its handler, as if the backend had
    // raised it and every hook had let it through.
    void DeliverPaint();
    void DeliverKeyDown(uint16_t& key, TShiftState shift);
    void DeliverKeyUp(uint16_t& key, TShiftState shift);
    void DeliverTimer(TTimer& timer);

private:
    TApplication& FApplication;
    IHost& FHost;
    TWindowCanvas FCanvas;
    std::string FCaption;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    TPosition FPosition = TPosition::poDesigned;
    TWindowState FWindowState = TWindowState::wsNormal;
    std::vector<TTimer*> FTimers;
};

}  // namespace ulvaren
