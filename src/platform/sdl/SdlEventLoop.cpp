// SPDX-License-Identifier: MIT
// The windowed backend's event loop: window and key events, paint requests
// and the tick timers, one handler at a time on this one thread. The loop
// sleeps in the window system's wait until the next tick is due; it never
// spins.
#include "platform/Application.h"
#include "platform/Timer.h"
#include "platform/sdl/SdlHostImpl.h"
#include "platform/sdl/SdlKeys.h"

#include <algorithm>
#include <chrono>

namespace ulvaren {

namespace {

constexpr uint16_t VkF4 = vk::F1 + 3;

}  // namespace

int64_t MonotonicMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SdlHost::Impl::Ended(const TApplication& application)
{
    Closed = Closed || Video->Stop.Requested();
    return Closed || application.Terminated();
}

void SdlHost::Impl::Run(TApplication& application, TForm& form)
{
    Show();
    if (Settings.Fullscreen) {
        StartFullscreen(form);
    }
    SDL_Event event;
    while (!Ended(application)) {
        while (!Ended(application) && SDL_PollEvent(&event) != 0) {
            Handle(event, form);
        }
        if (Ended(application)) {
            break;
        }
        RunDueTicks(application, form);
        if (Ended(application)) {
            break;
        }
        if (NoticeUntilUs != 0 && MonotonicMicros() >= NoticeUntilUs) {
            UpdateOverlay(MonotonicMicros());
            PresentIfDirty();
        }
        // Like the system's paint message, a paint comes when nothing else is
        // waiting, and the requests made meanwhile are answered by one paint.
        if (PaintPending) {
            PaintPending = false;
            if (Paused) {
                PaintWhilePaused();
            } else {
                form.DoPaint();
                PresentIfDirty();
            }
            continue;
        }
        if (SDL_WaitEventTimeout(&event, WaitTimeoutMs(form)) != 0) {
            Handle(event, form);
        }
    }
}

// Full screen from the start is the player's own Alt+Enter, given the moment
// the window is up: the form saves the centred window to come back to, and
// Alt+Enter leads back to it as at any other time.
void SdlHost::Impl::StartFullscreen(TForm& form)
{
    uint16_t key = vk::Return;
    form.DoKeyDown(key, TShiftState{false, false, true});
    PresentIfDirty();
}

void SdlHost::Impl::Handle(const SDL_Event& event, TForm& form)
{
    switch (event.type) {
    case SDL_QUIT:
        Closed = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Closed = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            PaintPending = true;
            Presenter->Invalidate();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // SDL lets go of the keyboard's held keys here; the pad's go too.
            DeliverPadKeys(Pads->ReleaseAll(), form);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event.key, form);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        Presenter->Recover();
        PaintPending = true;
        break;
    default:
        if (TKeyChanges changes; Pads->Handle(event, changes)) {
            DeliverPadKeys(changes, form);
        }
        break;
    }
}

void SdlHost::Impl::HandleKey(const SDL_KeyboardEvent& event, TForm& form)
{
    const uint16_t key = VirtualKeyOf(event.keysym);
    if (key == 0) {
        return;
    }
    const TShiftState shift = ShiftStateOf(event.keysym.mod);
    const bool down = event.type == SDL_KEYDOWN;
    if (const uint16_t code = Keys.Route(key, shift.Alt); code != 0) {
        Deliver(code, down, event.repeat != 0, shift, form);
    }
    // Alt+F4 closes the window whatever the form or the pause did with the
    // key, as the system's own handling does; a window manager that keeps
    // the key for itself closes the window the same way.
    if (down && key == VkF4 && shift.Alt) {
        Closed = true;
    }
}

void SdlHost::Impl::Deliver(uint16_t code, bool down, bool repeat, TShiftState shift, TForm& form)
{
    if (TakePauseKey(code, down, repeat, form)) {
        return;
    }
    TFormKey key = FormKeyOf(code, shift);
    if (down) {
        form.DoKeyDown(key.Key, key.Shift);
    } else {
        form.DoKeyUp(key.Key, key.Shift);
    }
    PresentIfDirty();
}

void SdlHost::Impl::RunDueTicks(TApplication& application, TForm& form)
{
    if (Paused) {
        return;
    }
    Ticks.RunDue(form, MonotonicMicros, [&] { return Ended(application); }, [this] { PresentIfDirty(); });
}

int SdlHost::Impl::WaitTimeoutMs(const TForm& form)
{
    // Nothing may be due for long (paused, or no timer running), but the stop
    // signals are looked for between waits.
    constexpr int LongestWaitMs = 100;
    if (Paused) {
        return LongestWaitMs;
    }
    const int64_t nowUs = MonotonicMicros();
    int64_t earliest = Ticks.NextDueUs(form, nowUs);
    if (NoticeUntilUs != 0 && (earliest < 0 || NoticeUntilUs < earliest)) {
        earliest = NoticeUntilUs;
    }
    if (earliest < 0) {
        return LongestWaitMs;
    }
    // Rounded up: waking before the tick is due would only mean waiting again.
    const int64_t waitUs = earliest - nowUs;
    return waitUs <= 0 ? 0 : static_cast<int>(std::min<int64_t>((waitUs + 999) / 1000, LongestWaitMs));
}

}  // namespace ulvaren
