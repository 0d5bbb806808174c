// SPDX-License-Identifier: MIT
// The Windows backend's message loop: window and key messages, paint requests
// and the tick timers, one handler at a time on this one thread. The loop
// sleeps in the system's wait until the next tick is due, with the system's
// timer resolution raised to a millisecond for as long as it runs: the
// system's own window timer comes only every 15.6 ms and would make a 30 ms
// tick 31.25 ms.
#include "platform/Application.h"
#include "platform/Timer.h"
#include "platform/win32/Win32HostImpl.h"

#include <mmsystem.h>

namespace ulvaren {

namespace {

constexpr uint16_t VkPause = 19;
constexpr uint16_t VkF4 = vk::F1 + 3;
// How often the pads are read while one is plugged in, and how often the
// empty slots are looked at otherwise.
constexpr DWORD PadPollMs = 8;
constexpr DWORD PadLookMs = 1000;
// While the player drags the window, the system runs a loop of its own until
// the button is let go; this timer's messages reach the window from that
// loop, and each runs the ticks that are due, so the game goes on meanwhile.
constexpr UINT_PTR MoveTimerId = 1;
constexpr UINT MoveTimerMs = 5;

// Alt as the message itself tells it: the system's record of the key can
// still hold an Alt whose release went to another window.
TShiftState CurrentShift(bool alt)
{
    return TShiftState{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, alt};
}

// The system's timer resolution at a millisecond, while it lives.
class FineTimer {
public:
    FineTimer() : FSet(timeBeginPeriod(1) == TIMERR_NOERROR) {}
    FineTimer(const FineTimer&) = delete;
    FineTimer& operator=(const FineTimer&) = delete;
    ~FineTimer()
    {
        if (FSet) {
            timeEndPeriod(1);
        }
    }

private:
    bool FSet;
};

}  // namespace

int64_t Win32Host::Impl::NowMicros() const
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Split so that the product cannot overflow however long the machine runs.
    const int64_t seconds = now.QuadPart / CounterFrequency;
    const int64_t rest = now.QuadPart % CounterFrequency;
    return seconds * 1000000 + rest * 1000000 / CounterFrequency;
}

bool Win32Host::Impl::Ended() const
{
    return Closed || Application->Terminated();
}

void Win32Host::Impl::Run(TApplication& application, TForm& form)
{
    const FineTimer fineTimer;
    Application = &application;
    Form = &form;
    RECT client;
    GetClientRect(Window.get(), &client);
    Buffer.Fit(Window.get(), client.right, client.bottom);
    Show();
    if (Settings.Fullscreen) {
        // Full screen from the start is the player's own Alt+Enter, given the
        // moment the window is up.
        uint16_t key = vk::Return;
        form.DoKeyDown(key, TShiftState{false, false, true});
        PresentIfDirty();
    }
    MSG message;
    while (!Ended()) {
        while (!Ended() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                Closed = true;
                break;
            }
            // Not translated: the game reads keys, never characters, and a
            // character message for Alt with a letter would only beep.
            DispatchMessageW(&message);
        }
        if (Ended()) {
            break;
        }
        if (ReleasePending && !InMessageBox) {
            ReleasePending = false;
            ReleaseHeld();
        }
        Pads.Poll(NowMicros(), [this](const TKeyChanges& changes) { DeliverPadKeys(changes); });
        RunDueTicks();
        if (Ended()) {
            break;
        }
        // Like the system's paint message, a paint comes when nothing else is
        // waiting, and the requests made meanwhile are answered by one paint.
        if (PaintPending) {
            PaintPending = false;
            if (Paused) {
                Buffer.Touch();
            } else {
                form.DoPaint();
            }
            PresentIfDirty();
            continue;
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, WaitTimeoutMs(), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    Application = nullptr;
    Form = nullptr;
}

LRESULT Win32Host::Impl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = Window.get();
    switch (message) {
    case WM_CLOSE:
        Closed = true;
        return 0;
    case WM_SIZE:
        Buffer.Fit(window, LOWORD(lParam), HIWORD(lParam));
        PaintPending = Shown;
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_ENTERSIZEMOVE:
        SetTimer(window, MoveTimerId, MoveTimerMs, nullptr);
        return 0;
    case WM_EXITSIZEMOVE:
        KillTimer(window, MoveTimerId);
        return 0;
    case WM_TIMER:
        if (wParam == MoveTimerId && Form != nullptr && !InMessageBox) {
            RunDueTicks();
        }
        return 0;
    case WM_PAINT:
        if (InMessageBox || Paused || Form == nullptr) {
            PaintKept();
        } else {
            ValidateRect(window, nullptr);
            PaintPending = true;
        }
        return 0;
    case WM_KILLFOCUS:
        // Keys held when the focus goes are let go, as the desktop does: their
        // releases would go to another window.
        if (InMessageBox || Form == nullptr) {
            ReleasePending = true;
        } else {
            ReleaseHeld();
        }
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        if (Form == nullptr || InMessageBox || wParam > 0xFF) {
            return 0;
        }
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        const bool repeat = down && (lParam & (1L << 30)) != 0;
        const bool alt = (lParam & (1L << 29)) != 0;
        HandleKey(static_cast<uint16_t>(wParam), down, repeat, CurrentShift(alt));
        return 0;
    }
    case WM_SYSCHAR:
    case WM_CHAR:
        return 0;
    case WM_SYSCOMMAND:
        // Alt alone opens no menu: the window has none, and the loop would
        // stop while it is open.
        if ((wParam & 0xFFF0) == SC_KEYMENU) {
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Win32Host::Impl::HandleKey(uint16_t key, bool down, bool repeat, TShiftState shift)
{
    if (const uint16_t code = Keys.Route(key, shift.Alt); code != 0) {
        // What the keyboard holds, the focus's going lets go of.
        if (const uint16_t delivered = Deliver(code, down, repeat, shift); delivered < Held.size()) {
            Held[delivered] = down;
        }
    }
    // Alt+F4 closes the window whatever the form or the pause did with the
    // key, as the system's own handling does.
    if (down && key == VkF4 && shift.Alt) {
        Closed = true;
    }
}

uint16_t Win32Host::Impl::Deliver(uint16_t code, bool down, bool repeat, TShiftState shift)
{
    if (TakePauseKey(code, down, repeat)) {
        return 0;
    }
    TFormKey key = FormKeyOf(code, shift);
    const uint16_t delivered = key.Key;
    if (down) {
        Form->DoKeyDown(key.Key, key.Shift);
    } else {
        Form->DoKeyUp(key.Key, key.Shift);
    }
    PresentIfDirty();
    return delivered;
}

// The player's pause: no tick while paused, the last picture stays.
bool Win32Host::Impl::TakePauseKey(uint16_t code, bool down, bool repeat)
{
    switch (PauseStepOf(code, down, repeat, Paused)) {
    case TPauseStep::Toggle:
        Paused = !Paused;
        ShowCaption();
        return true;
    case TPauseStep::Hold:
        return true;
    case TPauseStep::Resume:
        Paused = false;
        ShowCaption();
        return false;
    case TPauseStep::Pass:
        break;
    }
    return false;
}

void Win32Host::Impl::ReleaseHeld()
{
    for (std::size_t i = 0; i < Held.size() && !Ended(); ++i) {
        if (Held[i]) {
            Held[i] = false;
            uint16_t key = static_cast<uint16_t>(i);
            Form->DoKeyUp(key, TShiftState{});
            PresentIfDirty();
        }
    }
    DeliverPadKeys(Pads.ReleaseAll());
}

void Win32Host::Impl::DeliverPadKeys(const TKeyChanges& changes)
{
    for (std::size_t i = 0; i < changes.Count() && !Ended(); ++i) {
        // The pad's pause is the pause key's.
        const uint16_t key = changes[i].Key;
        Deliver(key == VkPause ? PauseCode : key, changes[i].Down, false, TShiftState{});
    }
}

void Win32Host::Impl::RunDueTicks()
{
    if (Paused) {
        return;
    }
    Ticks.RunDue(*Form, [this] { return NowMicros(); }, [this] { return Ended(); }, [this] { PresentIfDirty(); });
}

DWORD Win32Host::Impl::WaitTimeoutMs()
{
    const DWORD padLimit = Pads.AnyConnected() ? PadPollMs : PadLookMs;
    if (Paused) {
        return padLimit;  // nothing is due until the player goes on
    }
    const int64_t nowUs = NowMicros();
    const int64_t earliest = Ticks.NextDueUs(*Form, nowUs);
    if (earliest < 0) {
        return padLimit;
    }
    // Rounded up: waking before the tick is due would only mean waiting again.
    const int64_t waitUs = earliest - nowUs;
    const DWORD tickMs = waitUs <= 0 ? 0 : static_cast<DWORD>((waitUs + 999) / 1000);
    return tickMs < padLimit ? tickMs : padLimit;
}

}  // namespace ulvaren
