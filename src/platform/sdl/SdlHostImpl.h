// SPDX-License-Identifier: MIT
// The windowed backend's inside, shared by its window half (SdlHost.cpp) and
// its event loop (SdlEventLoop.cpp).
#pragma once

#include "platform/Form.h"
#include "platform/sdl/SdlGamepad.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlPresenter.h"
#include "platform/FormTicks.h"

#include <SDL.h>

#include <functional>
#include "platform/sdl/StopSignals.h"

#include <memory>
#include <string>
#include <vector>

namespace ulvaren {

// SDL's video, started for as long as the backend lives.
class SdlVideo {
public:
    SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    ~SdlVideo();

    // The stop signals are looked for by the event loop, not by SDL.
    StopSignals Stop;
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// Widths of the frame a window manager puts around the client area.
struct FrameExtents {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

struct SdlHost::Impl {
    // Declared in the order they are made; destroyed the other way round.
    std::unique_ptr<SdlVideo> Video;
    std::unique_ptr<ITextRenderer> Text;
    std::unique_ptr<SdlGamepads> Pads;
    WindowPtr Window;
    std::unique_ptr<SdlPresenter> Presenter;
    std::string ExeName;
    TWindowSettings Settings;
    TControls Controls;
    TKeyMap Keys{Controls};
    int LogicalW = 0;  // the client size the form asked for; a resized window shows it letterboxed
    int LogicalH = 0;

    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    TPosition Position = TPosition::poDesigned;
    TWindowState WindowState = TWindowState::wsNormal;
    bool Fullscreen = false;
    bool DesktopFullscreen = false;  // the video driver's own full screen, where a window cannot place itself
    SDL_Rect Windowed{};             // the client area in screen units before full screen
    FrameExtents Frame;              // as last reported for the bordered window
    bool Shown = false;
    bool Closed = false;
    bool PaintPending = false;
    bool Paused = false;
    std::string Notice;
    int64_t NoticeUntilUs = 0;  // 0: no notice shows
    FormTicks Ticks;
    std::function<void(bool drawn)> PresentObserver;

    // Window (SdlHost.cpp).
    void Show();
    void Centre();
    void UpdateFullscreen();
    void EnterFullscreen();
    void LeaveFullscreen();
    [[nodiscard]] SDL_Rect ScreenBounds() const;
    [[nodiscard]] FrameExtents CurrentFrame();
    void PresentIfDirty();
    // A rectangle of the client area the form knows, in the window as it is.
    [[nodiscard]] TRect ToWindow(const TRect& rect) const;

    // Event loop (SdlEventLoop.cpp).
    void Run(TApplication& application, TForm& form);
    void StartFullscreen(TForm& form);
    // Also takes a pending stop signal as the window closing.
    [[nodiscard]] bool Ended(const TApplication& application);
    void Handle(const SDL_Event& event, TForm& form);
    void HandleKey(const SDL_KeyboardEvent& event, TForm& form);
    void RunDueTicks(TApplication& application, TForm& form);
    [[nodiscard]] int WaitTimeoutMs(const TForm& form);

    // A routed key event (see TKeyMap) reaching the form, the pause or full
    // screen.
    void Deliver(uint16_t code, bool down, bool repeat, TShiftState shift, TForm& form);

    // Pause and notices (SdlPause.cpp). True when the pause control takes the
    // key event and the form must not see it.
    bool TakePauseKey(uint16_t code, bool down, bool repeat, TForm& form);
    void SetPaused(bool paused, const TForm& form);
    void PaintWhilePaused();
    void ShowNotice(const std::string& text);
    // Shows what should be over the picture now: the pause, a notice that has
    // not yet run out, or nothing.
    void UpdateOverlay(int64_t nowUs);

    // Gamepads (SdlGamepad.cpp): their keys reach the form as key events do.
    void DeliverPadKeys(const TKeyChanges& changes, TForm& form);
};

// Microseconds of a monotonic clock.
int64_t MonotonicMicros();

}  // namespace ulvaren
