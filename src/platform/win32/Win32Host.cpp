// SPDX-License-Identifier: MIT
// The Windows backend's window: its settings, full screen, the message box
// and where the executable lives.
#include "platform/win32/Win32Host.h"

#include "platform/Application.h"
#include "platform/win32/Win32HostImpl.h"

#include <algorithm>
#include <filesystem>

namespace ulvaren {

namespace {

constexpr wchar_t WindowClass[] = L"UlvarenWindow";
// Without a thick frame or maximise box, the player cannot resize the window, and its size is set
// only through the host.
constexpr DWORD WindowedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD BorderlessStyle = WS_POPUP | WS_CLIPCHILDREN;

std::string SystemReason(const std::string& what)
{
    // The error code is read first, before any other call can replace it.
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = text != nullptr ? Narrow(text) : "error " + std::to_string(code);
    LocalFree(text);
    // Trims the line break the system puts after its text, so the result reads as "what: reason".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return what + ": " + reason;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The Impl pointer passed to CreateWindowExW is stored at WM_NCCREATE. Messages sent before
    // that, before Create sets Window, or after ~Impl clears the pointer go to the default
    // handler.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* impl = reinterpret_cast<Win32Host::Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (impl == nullptr || !impl->Window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return impl->Handle(message, wParam, lParam);
}

std::string ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // When the path does not fit, the call truncates it and returns the buffer's full size.
        // The loop therefore doubles the buffer until the length comes back smaller.
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::wstring Widen(const std::string& text)
{
    // An empty input returns early, since a zero length would make the conversion call fail. The
    // first call only measures, and the second converts into a string of exactly that many
    // characters.
    if (text.empty()) {
        return {};
    }
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

std::unique_ptr<Win32Host> Win32Host::Create(const TWindowSettings& settings, const TControls& controls)
{
    // Impl is filled in before the window exists, so the handler finds settings and controls from
    // the first message on.
    auto impl = std::make_unique<Impl>();
    impl->Settings = settings;
    impl->Controls = controls;
    impl->Keys = TKeyMap(controls);
    impl->Pads = Win32Pads(TPadKeys(PadMapOf(controls), controls.DeadZone));
    impl->Instance = GetModuleHandleW(nullptr);
    impl->Text = CreateTextRenderer();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    impl->CounterFrequency = frequency.QuadPart;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = impl->Instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hIcon = LoadIconW(impl->Instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = WindowClass;
    // A class already registered is accepted, so a second Create in one process still works.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw EWin32Error(SystemReason("Cannot register the window class"));
    }
    // The client area is 320 by 200 times Scale; Scale 2 asks for 640 by 400, grown by the frame
    // to the outer size.
    RECT outer{0, 0, 320 * settings.Scale, 200 * settings.Scale};
    AdjustWindowRectEx(&outer, WindowedStyle, FALSE, 0);
    Impl* raw = impl.get();
    HWND window = CreateWindowExW(0, WindowClass, L"", WindowedStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                  impl->Instance, raw);
    if (window == nullptr) {
        throw EWin32Error(SystemReason("Cannot make the window"));
    }
    // Window is set only once creation has returned, so messages during creation never reach
    // Handle.
    impl->Window.reset(window);
    impl->ExeName = ExecutablePath();
    return std::make_unique<Win32Host>(std::move(impl));
}

Win32Host::Impl::~Impl()
{
    if (Window) {
        // The body runs before the members are destroyed, so clearing the pointer here sends the
        // messages raised while Window is destroyed to the default handler.
        SetWindowLongPtrW(Window.get(), GWLP_USERDATA, 0);
    }
}

Win32Host::Win32Host(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}

Win32Host::~Win32Host() = default;

void Win32Host::SetCaption(const std::string& caption)
{
    FImpl->Caption = Widen(caption);
    FImpl->ShowCaption();
}

void Win32Host::SetClientSize(int width, int height)
{
    // In full screen, the window to come back to takes the size.
    RECT outer{0, 0, width, height};
    // In full screen, Style() gives the borderless style, so the saved window is measured with the
    // windowed frame instead.
    AdjustWindowRectEx(&outer, FImpl->Fullscreen ? WindowedStyle : FImpl->Style(), FALSE, 0);
    if (FImpl->Fullscreen) {
        // Only the right and bottom edges change, so the saved window keeps its top-left corner.
        FImpl->Windowed.right = FImpl->Windowed.left + (outer.right - outer.left);
        FImpl->Windowed.bottom = FImpl->Windowed.top + (outer.bottom - outer.top);
        return;
    }
    SetWindowPos(FImpl->Window.get(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A hidden window gets its first paint from Show.
    FImpl->PaintPending = FImpl->Shown;
}

void Win32Host::SetBorderStyle(TBorderStyle style)
{
    FImpl->BorderStyle = style;
    // This may enter or leave full screen. Only a window still windowed afterwards has its frame
    // changed here.
    FImpl->UpdateFullscreen();
    if (!FImpl->Fullscreen) {
        // The client area keeps its place and size; the frame comes or goes around it.
        RECT client;
        GetClientRect(FImpl->Window.get(), &client);
        // Two points turn the client rectangle into screen coordinates, ready to grow into the
        // outer rectangle for the new style.
        MapWindowPoints(FImpl->Window.get(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        // Setting the style replaces it whole, so WS_VISIBLE is carried over for a window already
        // shown.
        SetWindowLongPtrW(FImpl->Window.get(), GWL_STYLE,
                          static_cast<LONG_PTR>(FImpl->Style() | (FImpl->Shown ? WS_VISIBLE : 0)));
        AdjustWindowRectEx(&client, FImpl->Style(), FALSE, 0);
        SetWindowPos(FImpl->Window.get(), nullptr, client.left, client.top, client.right - client.left,
                     client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

void Win32Host::SetPosition(TPosition position)
{
    FImpl->Position = position;
    // Centring happens now only for a window that is shown and not full screen; otherwise Show
    // centres it.
    if (FImpl->Shown && position == TPosition::poScreenCenter && !FImpl->Fullscreen) {
        FImpl->Centre();
    }
}

void Win32Host::SetWindowState(TWindowState state)
{
    FImpl->WindowState = state;
    FImpl->UpdateFullscreen();
}

TRect Win32Host::BoundsRect() const
{
    RECT r;
    if (FImpl->Fullscreen) {
        // In full screen this reports the monitor, not the saved window rectangle.
        r = FImpl->ScreenBounds();
    } else {
        GetWindowRect(FImpl->Window.get(), &r);
    }
    return {r.left, r.top, r.right, r.bottom};
}

void Win32Host::SetBoundsRect(const TRect& bounds)
{
    if (FImpl->Fullscreen) {
        // The bounds become the window to come back to, taking effect when full screen ends.
        FImpl->Windowed = RECT{bounds.Left, bounds.Top, bounds.Right, bounds.Bottom};
        return;
    }
    // Width and height are raised to at least 1.
    SetWindowPos(FImpl->Window.get(), nullptr, bounds.Left, bounds.Top, std::max(bounds.Width(), 1),
                 std::max(bounds.Height(), 1), SWP_NOZORDER | SWP_NOACTIVATE);
    FImpl->PaintPending = FImpl->Shown;
}

int Win32Host::ClientWidth() const
{
    RECT r;
    GetClientRect(FImpl->Window.get(), &r);
    return r.right - r.left;
}

int Win32Host::ClientHeight() const
{
    RECT r;
    GetClientRect(FImpl->Window.get(), &r);
    return r.bottom - r.top;
}

void Win32Host::FillClientRect(const TRect& rect, TColor color)
{
    FImpl->Buffer.Fill(rect, color);
}

void Win32Host::StretchToClient(const TRect& dest, const TBitmap& source)
{
    FImpl->Buffer.Stretch(dest, source);
}

void Win32Host::ShowMessage(const std::string& text)
{
    // Drawing made since the last present is copied first, so the window behind the box shows it.
    FImpl->PresentIfDirty();
    // Owned by the window, the box keeps it from every key and click until OK;
    // the window stays centred on the screen, and the box with it.
    FImpl->InMessageBox = true;
    // The box runs its own message loop until OK. Meanwhile the window's handler sees InMessageBox
    // set.
    MessageBoxW(FImpl->Shown ? FImpl->Window.get() : nullptr, Widen(text).c_str(), L"Ulvaren",
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    FImpl->InMessageBox = false;
    // Keys pressed and released while the box was open went to the box.
    MSG message;
    // The loop body is empty: taking these key messages off the queue is all it does.
    while (PeekMessageW(&message, FImpl->Window.get(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    FImpl->PaintPending = FImpl->Shown;
}

void Win32Host::Run(TApplication& application, TForm& mainForm)
{
    FImpl->Run(application, mainForm);
}

ITextRenderer* Win32Host::Text()
{
    return FImpl->Text.get();
}

void Win32Host::SetGameFolder(const std::string& folder)
{
    // ExeName becomes a file inside folder, whether or not that file exists.
    FImpl->ExeName = (std::filesystem::path(folder) / "ulvaren.exe").string();
}

std::string Win32Host::ExeName() const
{
    return FImpl->ExeName;
}

TWindowSettings Win32Host::WindowSettings() const
{
    return FImpl->Settings;
}

DWORD Win32Host::Impl::Style() const
{
    // The windowed style is used only for a single border outside full screen; full screen is
    // always borderless.
    return BorderStyle == TBorderStyle::bsSingle && !Fullscreen ? WindowedStyle : BorderlessStyle;
}

RECT Win32Host::Impl::ScreenBounds() const
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // The nearest monitor is used, so full screen and centring use the screen the window is mostly
    // on.
    GetMonitorInfoW(MonitorFromWindow(Window.get(), MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
}

void Win32Host::Impl::ShowCaption()
{
    // The suffix follows Paused, so this must be called again whenever Paused changes.
    const std::wstring shown = Paused ? Caption + L" (paused)" : Caption;
    SetWindowTextW(Window.get(), shown.c_str());
}

void Win32Host::Impl::Centre()
{
    const RECT screen = ScreenBounds();
    RECT outer;
    GetWindowRect(Window.get(), &outer);
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    // On a 1920-wide screen at left 0, a 656-wide window gets left (1920 - 656) / 2 = 632.
    SetWindowPos(Window.get(), nullptr, screen.left + (screen.right - screen.left - w) / 2,
                 screen.top + (screen.bottom - screen.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Host::Impl::Show()
{
    // Centring before ShowWindow keeps the window from appearing in one place and then jumping.
    if (Position == TPosition::poScreenCenter && !Fullscreen) {
        Centre();
    }
    ShowWindow(Window.get(), SW_SHOW);
    SetForegroundWindow(Window.get());
    Shown = true;
    PaintPending = true;
}

void Win32Host::Impl::UpdateFullscreen()
{
    // Full screen is the borderless maximised window.
    const bool wanted = WindowState == TWindowState::wsMaximized && BorderStyle == TBorderStyle::bsNone;
    // Nothing happens unless the wanted state differs from the current one.
    if (wanted && !Fullscreen) {
        EnterFullscreen();
    } else if (!wanted && Fullscreen) {
        LeaveFullscreen();
    }
}

void Win32Host::Impl::EnterFullscreen()
{
    // The outer rectangle is saved first, so LeaveFullscreen can restore it. Fullscreen is then
    // set before Style() is read, so the borderless style is chosen.
    GetWindowRect(Window.get(), &Windowed);
    Fullscreen = true;
    const RECT screen = ScreenBounds();
    SetWindowLongPtrW(Window.get(), GWL_STYLE, static_cast<LONG_PTR>(Style() | (Shown ? WS_VISIBLE : 0)));
    SetWindowPos(Window.get(), HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top, SWP_FRAMECHANGED);
    PaintPending = Shown;
}

void Win32Host::Impl::LeaveFullscreen()
{
    // Fullscreen is cleared first, so Style() chooses by BorderStyle again.
    Fullscreen = false;
    SetWindowLongPtrW(Window.get(), GWL_STYLE, static_cast<LONG_PTR>(Style() | (Shown ? WS_VISIBLE : 0)));
    SetWindowPos(Window.get(), nullptr, Windowed.left, Windowed.top, Windowed.right - Windowed.left,
                 Windowed.bottom - Windowed.top, SWP_NOZORDER | SWP_FRAMECHANGED);
    PaintPending = Shown;
}

void Win32Host::Impl::PresentIfDirty()
{
    if (Shown && Buffer.Dirty()) {
        if (HDC dc = GetDC(Window.get()); dc != nullptr) {
            Buffer.CopyTo(dc);
            ReleaseDC(Window.get(), dc);
        }
        // The buffer counts as presented even when no DC could be had.
        Buffer.Presented();
    }
}

// What the window last showed, again, without asking the form: while a box
// is open or the game is paused, a paint of the form would run the game.
void Win32Host::Impl::PaintKept()
{
    PAINTSTRUCT paint;
    // Drawing between BeginPaint and EndPaint validates the update region, so the system stops
    // sending WM_PAINT for it.
    if (HDC dc = BeginPaint(Window.get(), &paint); dc != nullptr) {
        Buffer.CopyTo(dc);
        EndPaint(Window.get(), &paint);
    }
}

}  // namespace ulvaren
