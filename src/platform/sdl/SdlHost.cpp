// SPDX-License-Identifier: MIT
// The windowed backend's window: its settings, full screen, the message box
// and where the executable lives.
#include "platform/sdl/SdlHost.h"

#include "platform/WindowFit.h"
#include "platform/sdl/SdlHostImpl.h"
#include "platform/sdl/SdlX11.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace ulvaren {

namespace {

std::string SdlReason(const std::string& what)
{
    return what + ": " + SDL_GetError();
}

// SDL tells the folder, resolved through links; the file's own name comes
// from the process's link to its executable where the system has one.
std::string ExecutablePath()
{
    std::string folder;
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        folder = base;
        SDL_free(base);
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string name = error ? std::string("ulvaren") : self.filename().string();
    return folder.empty() && !error ? self.string() : folder + name;
}

// SDL's last resorts, which show nothing: where no display can be reached SDL
// falls back to them on its own, and the game would then run unseen for ever.
// Only someone who names one in SDL_VIDEODRIVER gets it.
bool Invisible(std::string_view driver)
{
    return driver == "offscreen" || driver == "dummy";
}

// The id of the desktop's menu entry, and the name of its icon.
constexpr const char* DesktopId = "io.github.ulvaren.Ulvaren";

// The picture the form presents, which a resized window letterboxes.
constexpr int FrameWidth = 320;
constexpr int FrameHeight = 200;

// Desktops match a window to its menu entry by the entry's id, which the
// window system learns from the class the window carries (X11) or its
// application id (Wayland); SDL reads both from the environment at start.
// A player's own choice there stays.
void NameTheApplication()
{
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", DesktopId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", DesktopId, 0);
}

bool NamedInVideoDriverHint(std::string_view driver)
{
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view names = hint != nullptr ? hint : "";
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) {
            return true;
        }
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
    return false;
}

}  // namespace

SdlVideo::SdlVideo()
{
    TolerateWakeupsToClosedWindows();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw ESdlError(SdlReason("Cannot start the video system"));
    }
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (Invisible(driver) && !NamedInVideoDriverHint(driver)) {
        SDL_Quit();
        throw ESdlError("No display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one), "
                        "and SDL's \"" + driver + "\" video driver shows nothing; set SDL_VIDEODRIVER=" + driver +
                        " to run without a window all the same");
    }
}

SdlVideo::~SdlVideo()
{
    SDL_Quit();
}

std::unique_ptr<SdlHost> SdlHost::Create(const TWindowSettings& settings, const TControls& controls)
{
    auto impl = std::make_unique<Impl>();
    impl->Settings = settings;
    impl->Controls = controls;
    impl->Keys = TKeyMap(controls);
    impl->LogicalW = FrameWidth * settings.Scale;
    impl->LogicalH = FrameHeight * settings.Scale;
    NameTheApplication();
    impl->Video = std::make_unique<SdlVideo>();
    impl->Text = CreateTextRenderer();
    impl->Pads = std::make_unique<SdlGamepads>(TPadKeys(PadMapOf(controls), controls.DeadZone));
    impl->Window.reset(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, impl->LogicalW,
                                        impl->LogicalH,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
    if (!impl->Window) {
        throw ESdlError(SdlReason("Cannot make the window"));
    }
    SDL_SetWindowMinimumSize(impl->Window.get(), FrameWidth, FrameHeight);
    impl->Presenter = SdlPresenter::Create(*impl->Window, impl->Text.get());
    if (!impl->Presenter) {
        throw ESdlError(SdlReason("Cannot draw in the window"));
    }
    impl->ExeName = ExecutablePath();
    return std::make_unique<SdlHost>(std::move(impl));
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}

SdlHost::~SdlHost() = default;

void SdlHost::SetCaption(const std::string& caption)
{
    SDL_SetWindowTitle(FImpl->Window.get(), caption.c_str());
}

void SdlHost::SetClientSize(int width, int height)
{
    FImpl->LogicalW = width;
    FImpl->LogicalH = height;
    if (FImpl->Fullscreen) {
        FImpl->Windowed.w = width;
        FImpl->Windowed.h = height;
        return;
    }
    SDL_SetWindowSize(FImpl->Window.get(), width, height);
    FImpl->PaintPending = FImpl->Shown;
}

void SdlHost::SetBorderStyle(TBorderStyle style)
{
    FImpl->BorderStyle = style;
    FImpl->UpdateFullscreen();
    if (!FImpl->Fullscreen) {
        SDL_SetWindowBordered(FImpl->Window.get(), style == TBorderStyle::bsSingle ? SDL_TRUE : SDL_FALSE);
    }
}

void SdlHost::SetPosition(TPosition position)
{
    FImpl->Position = position;
    if (FImpl->Shown && position == TPosition::poScreenCenter && !FImpl->Fullscreen) {
        FImpl->Centre();
    }
}

void SdlHost::SetWindowState(TWindowState state)
{
    FImpl->WindowState = state;
    FImpl->UpdateFullscreen();
    if (!FImpl->Fullscreen && state == TWindowState::wsMaximized) {
        SDL_MaximizeWindow(FImpl->Window.get());
    } else if (!FImpl->Fullscreen && (SDL_GetWindowFlags(FImpl->Window.get()) & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(FImpl->Window.get());
    }
}

TRect SdlHost::BoundsRect() const
{
    if (FImpl->Fullscreen) {
        const SDL_Rect screen = FImpl->ScreenBounds();
        return {screen.x, screen.y, screen.x + screen.w, screen.y + screen.h};
    }
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(FImpl->Window.get(), &x, &y);
    SDL_GetWindowSize(FImpl->Window.get(), &w, &h);
    const FrameExtents frame = FImpl->CurrentFrame();
    return {x - frame.Left, y - frame.Top, x + w + frame.Right, y + h + frame.Bottom};
}

void SdlHost::SetBoundsRect(const TRect& bounds)
{
    // Just after leaving full screen the window manager may not have framed
    // the window again yet: the frame it had before is the one it will get.
    const FrameExtents frame = FImpl->CurrentFrame();
    const SDL_Rect client{bounds.Left + frame.Left, bounds.Top + frame.Top,
                          bounds.Width() - frame.Left - frame.Right, bounds.Height() - frame.Top - frame.Bottom};
    if (FImpl->Fullscreen) {
        FImpl->Windowed = client;
        return;
    }
    SDL_SetWindowPosition(FImpl->Window.get(), client.x, client.y);
    SDL_SetWindowSize(FImpl->Window.get(), std::max(client.w, 1), std::max(client.h, 1));
    FImpl->PaintPending = FImpl->Shown;
}

// A window the player resized keeps the client area the form asked for; the
// layer fits it into the window.
int SdlHost::ClientWidth() const
{
    int w = 0;
    SDL_GetWindowSize(FImpl->Window.get(), &w, nullptr);
    return FImpl->Fullscreen ? w : FImpl->LogicalW;
}

int SdlHost::ClientHeight() const
{
    int h = 0;
    SDL_GetWindowSize(FImpl->Window.get(), nullptr, &h);
    return FImpl->Fullscreen ? h : FImpl->LogicalH;
}

void SdlHost::FillClientRect(const TRect& rect, TColor color)
{
    FImpl->Presenter->Fill(FImpl->ToWindow(rect), color);
}

void SdlHost::StretchToClient(const TRect& dest, const TBitmap& source)
{
    FImpl->Presenter->Stretch(FImpl->ToWindow(dest), source);
}

void SdlHost::SetIcon(const TWindowIcon& icon)
{
    if (icon.Size <= 0) {
        return;
    }
    const TWindowIcon large = Enlarged(icon, 2);
    if (X11SetIcons(*FImpl->Window, {&large, &icon})) {
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(large.Argb.data()), large.Size,
                                                              large.Size, 32, large.Size * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(FImpl->Window.get(), surface);
        SDL_FreeSurface(surface);
    }
}

void SdlHost::ShowNotice(const std::string& text)
{
    FImpl->ShowNotice(text);
}

TRect SdlHost::Impl::ToWindow(const TRect& rect) const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(Window.get(), &w, &h);
    if (Fullscreen || (w == LogicalW && h == LogicalH) || LogicalW <= 0 || LogicalH <= 0) {
        return rect;
    }
    const TRect fit = FitPicture(w, h, LogicalW, LogicalH, Settings.Scale, Settings.IntegerScale);
    const auto x = [&](int32_t v) {
        return fit.Left + static_cast<int32_t>(static_cast<int64_t>(v) * fit.Width() / LogicalW);
    };
    const auto y = [&](int32_t v) {
        return fit.Top + static_cast<int32_t>(static_cast<int64_t>(v) * fit.Height() / LogicalH);
    };
    return {x(rect.Left), y(rect.Top), x(rect.Right), y(rect.Bottom)};
}

void SdlHost::ShowMessage(const std::string& text)
{
    // Without a parent the box is placed in the middle of the screen; over a
    // full-screen window it needs the window as parent to stay in front, and
    // that window's middle is the screen's.
    SDL_Window* parent = FImpl->Fullscreen ? FImpl->Window.get() : nullptr;
    FImpl->PresentIfDirty();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Ulvaren", text.c_str(), parent) != 0) {
        SDL_Log("%s (%s)", text.c_str(), SDL_GetError());
    }
    // Keys pressed and released while the box was open went to the box.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    FImpl->PaintPending = FImpl->Shown;
    FImpl->Presenter->Invalidate();
}

void SdlHost::Run(TApplication& application, TForm& mainForm)
{
    FImpl->Run(application, mainForm);
}

ITextRenderer* SdlHost::Text()
{
    return FImpl->Text.get();
}

void SdlHost::SetGameFolder(const std::string& folder)
{
    FImpl->ExeName = (std::filesystem::path(folder) / "ulvaren").string();
}

std::string SdlHost::ExeName() const
{
    return FImpl->ExeName;
}

std::string SdlHost::PresentPathName() const
{
    return FImpl->Presenter->PathName();
}

void SdlHost::SetPresentObserver(std::function<void(bool drawn)> observer)
{
    FImpl->PresentObserver = std::move(observer);
}

TWindowSettings SdlHost::WindowSettings() const
{
    return FImpl->Settings;
}

SDL_Rect SdlHost::Impl::ScreenBounds() const
{
    const int display = std::max(SDL_GetWindowDisplayIndex(Window.get()), 0);
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(display, &bounds);
    return bounds;
}

FrameExtents SdlHost::Impl::CurrentFrame()
{
    if (BorderStyle == TBorderStyle::bsNone) {
        return {};
    }
    FrameExtents now;
    if (Shown && !Fullscreen &&
        SDL_GetWindowBordersSize(Window.get(), &now.Top, &now.Left, &now.Bottom, &now.Right) == 0 &&
        (now.Top | now.Left | now.Bottom | now.Right) != 0) {
        Frame = now;
    }
    return Frame;
}

void SdlHost::Impl::Centre()
{
    const SDL_Rect screen = ScreenBounds();
    const FrameExtents frame = CurrentFrame();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(Window.get(), &w, &h);
    const int outerW = w + frame.Left + frame.Right;
    const int outerH = h + frame.Top + frame.Bottom;
    SDL_SetWindowPosition(Window.get(), screen.x + (screen.w - outerW) / 2 + frame.Left,
                          screen.y + (screen.h - outerH) / 2 + frame.Top);
}

void SdlHost::Impl::Show()
{
    if (Position == TPosition::poScreenCenter && !Fullscreen) {
        Centre();
    }
    SDL_ShowWindow(Window.get());
    Shown = true;
    PaintPending = true;
    if (Position == TPosition::poScreenCenter && !Fullscreen) {
        // A window manager tells the frame it drew only once the window is up;
        // the outer rectangle, frame included, is what goes in the middle.
        SDL_PumpEvents();
        const FrameExtents before = Frame;
        const FrameExtents now = CurrentFrame();
        if (now.Left != before.Left || now.Top != before.Top || now.Right != before.Right ||
            now.Bottom != before.Bottom) {
            Centre();
        }
    }
}

void SdlHost::Impl::UpdateFullscreen()
{
    // Full screen is the borderless maximised window.
    const bool wanted = WindowState == TWindowState::wsMaximized && BorderStyle == TBorderStyle::bsNone;
    if (wanted && !Fullscreen) {
        EnterFullscreen();
    } else if (!wanted && Fullscreen) {
        LeaveFullscreen();
    }
}

void SdlHost::Impl::EnterFullscreen()
{
    SDL_GetWindowPosition(Window.get(), &Windowed.x, &Windowed.y);
    SDL_GetWindowSize(Window.get(), &Windowed.w, &Windowed.h);
    Fullscreen = true;
    SDL_SetWindowBordered(Window.get(), SDL_FALSE);
    // Where windows place themselves (X11), a borderless window over the whole
    // screen is full screen and needs nothing of a window manager; elsewhere
    // the driver's own desktop full screen does it.
    const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    DesktopFullscreen = driver != "x11";
    if (DesktopFullscreen) {
        SDL_SetWindowFullscreen(Window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        const SDL_Rect screen = ScreenBounds();
        SDL_SetWindowPosition(Window.get(), screen.x, screen.y);
        SDL_SetWindowSize(Window.get(), screen.w, screen.h);
        SDL_RaiseWindow(Window.get());
    }
    PaintPending = Shown;
}

void SdlHost::Impl::LeaveFullscreen()
{
    Fullscreen = false;
    if (DesktopFullscreen) {
        SDL_SetWindowFullscreen(Window.get(), 0);
        DesktopFullscreen = false;
    }
    SDL_SetWindowBordered(Window.get(), BorderStyle == TBorderStyle::bsSingle ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(Window.get(), Windowed.w, Windowed.h);
    SDL_SetWindowPosition(Window.get(), Windowed.x, Windowed.y);
    PaintPending = Shown;
}

void SdlHost::Impl::PresentIfDirty()
{
    if (Shown && Presenter->Dirty()) {
        const bool drawn = Presenter->Present();
        if (PresentObserver) {
            PresentObserver(drawn);
        }
    }
}

}  // namespace ulvaren
