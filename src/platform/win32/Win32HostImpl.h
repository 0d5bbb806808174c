// SPDX-License-Identifier: MIT
// The Windows backend's inside, shared by its window half (Win32Host.cpp),
// its message loop (Win32Loop.cpp) and its gamepads (Win32Pads.cpp).
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/PadKeys.h"
#include "platform/FormTicks.h"
#include "platform/win32/Win32Host.h"

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ulvaren {

// A GDI object, deleted with the owner.
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using GdiObjectPtr = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, GdiObjectDeleter>;

struct MemoryDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDcPtr = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconPtr = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

struct WindowDeleter {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

// The client area as last drawn: handlers draw here, and a present copies it
// to the screen once the handler has returned.
class BackBuffer {
public:
    // Made again, black, when the client area's size changes.
    void Fit(HWND window, int width, int height);
    void Fill(const TRect& rect, TColor color);
    void Stretch(const TRect& dest, const TBitmap& source);
    void CopyTo(HDC target) const;

    [[nodiscard]] bool Dirty() const { return FDirty; }
    void Touch() { FDirty = true; }
    void Presented() { FDirty = false; }

private:
    MemoryDcPtr FDc;
    GdiObjectPtr FBitmap;
    HGDIOBJ FOriginal = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    bool FDirty = false;
    // A copy of the picture with rows padded to whole 32-bit words, as a
    // device-independent bitmap wants them; used only where rows are not.
    std::vector<uint8_t> FPadded;
};

// The XInput pads, read as the keys they stand for.
class Win32Pads {
public:
    explicit Win32Pads(const TPadKeys& keys = TPadKeys()) : FKeys(keys) {}

    static constexpr int Slots = 4;
    // Reads every pad; a slot found empty is tried again only a second later,
    // since asking an empty slot is slow.
    // Each change of a pad's state is handed to deliver as it is found.
    using Deliver = std::function<void(const TKeyChanges& changes)>;
    void Poll(int64_t nowUs, const Deliver& deliver);
    TKeyChanges ReleaseAll() { return FKeys.ReleaseAll(); }
    [[nodiscard]] bool AnyConnected() const;

private:
    struct Slot {
        bool Connected = false;
        int64_t RetryUs = 0;
        uint16_t Buttons = 0;
        int16_t StickX = 0;
    };
    void Read(int pad, int64_t nowUs, const Deliver& deliver);
    TPadKeys FKeys;
    std::array<Slot, Slots> FSlots{};
};

struct Win32Host::Impl {
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    // The window stops calling back into what is being destroyed.
    ~Impl();

    HINSTANCE Instance = nullptr;
    std::unique_ptr<ITextRenderer> Text;
    IconPtr SmallIcon;  // outlive the window that shows them
    IconPtr BigIcon;
    WindowPtr Window;
    BackBuffer Buffer;
    Win32Pads Pads;
    std::string ExeName;
    TWindowSettings Settings;
    TControls Controls;
    TKeyMap Keys{Controls};

    TApplication* Application = nullptr;  // while the loop runs
    TForm* Form = nullptr;
    std::wstring Caption;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    TPosition Position = TPosition::poDesigned;
    TWindowState WindowState = TWindowState::wsNormal;
    bool Fullscreen = false;
    RECT Windowed{};  // the outer rectangle before full screen
    bool Shown = false;
    bool Closed = false;
    bool PaintPending = false;
    bool Paused = false;
    bool InMessageBox = false;
    bool ReleasePending = false;  // the focus went while a box was open
    std::array<bool, 256> Held{};  // by the key the form got
    FormTicks Ticks;
    int64_t CounterFrequency = 1;

    // Window (Win32Host.cpp).
    [[nodiscard]] DWORD Style() const;
    void Show();
    void Centre();
    void UpdateFullscreen();
    void EnterFullscreen();
    void LeaveFullscreen();
    [[nodiscard]] RECT ScreenBounds() const;
    void ShowCaption();
    void PresentIfDirty();
    void PaintKept();
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // Message loop (Win32Loop.cpp).
    void Run(TApplication& application, TForm& form);
    [[nodiscard]] bool Ended() const;
    void HandleKey(uint16_t key, bool down, bool repeat, TShiftState shift);
    // A routed key event (see TKeyMap) reaching the form or the pause; the
    // key the form got, 0 for none.
    uint16_t Deliver(uint16_t code, bool down, bool repeat, TShiftState shift);
    // True when the pause control takes the key event and the form must not
    // see it.
    bool TakePauseKey(uint16_t code, bool down, bool repeat);
    void ReleaseHeld();
    void DeliverPadKeys(const TKeyChanges& changes);
    void RunDueTicks();
    [[nodiscard]] DWORD WaitTimeoutMs();
    [[nodiscard]] int64_t NowMicros() const;
};

// UTF-8 to the system's wide characters and back.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

}  // namespace ulvaren
