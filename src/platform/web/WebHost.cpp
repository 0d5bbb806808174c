// SPDX-License-Identifier: MIT
// The browser backend: window settings on the canvas, the event loop, and
// the key queue that the page's key events fill while the program waits.
#include "platform/web/WebHost.h"

#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/sdl/TickPacer.h"
#include "platform/web/WebKeys.h"
#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ulvaren {

namespace {

constexpr int IdleWaitMs = 50;     // no timer runs: how often to look for events
constexpr int MessagePollMs = 20;  // how often a waiting message box looks for OK
constexpr int ScriptedTicksPerWait = 16;  // scripted ticks run between two hand-overs to the browser

struct QueuedKey {
    bool Down = false;
    uint16_t Key = 0;
    TShiftState Shift;
};

int64_t NowMicros()
{
    return static_cast<int64_t>(emscripten_get_now() * 1000.0);
}

// Keys whose browser meaning (scrolling, activating a focused button, leaving
// the page's full screen) would fight the game's.
bool GameKey(uint16_t key)
{
    return key == vk::Return || key == vk::Escape || key == vk::Space || key == vk::Menu ||
           (key >= vk::Left && key <= vk::Down) || key == 'Z';
}

}  // namespace

struct WebHost::Impl {
    std::unique_ptr<ITextRenderer> Text;
    std::string ExeName = "/game/ulvaren";

    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    TWindowState WindowState = TWindowState::wsNormal;
    bool Fullscreen = false;
    int WindowWidth = 640;  // the client area when not in full screen
    int WindowHeight = 400;
    int ScreenWidth = 640;  // the client area in full screen
    int ScreenHeight = 400;
    bool Shown = false;
    bool Closed = false;
    bool PaintPending = false;
    bool MessageOpen = false;

    // Key events wait here until the loop runs again; a burst beyond the
    // queue's room is dropped rather than allocated for.
    std::array<QueuedKey, 64> Keys{};
    std::size_t KeyFirst = 0;
    std::size_t KeyCount = 0;

    std::vector<TickPacer> Pacers;
    std::vector<uint8_t> Rgba;

    std::string NextFolder;
    bool StartRequested = false;
    std::vector<TScriptedEvent> NextScript;
    // Scripted input of the running game: what is left of it.
    std::vector<TScriptedEvent> Script;
    std::size_t ScriptNext = 0;
    int64_t ScriptTicksLeft = 0;
    std::string Scratch;

    [[nodiscard]] int ClientWidth() const { return Fullscreen ? ScreenWidth : WindowWidth; }
    [[nodiscard]] int ClientHeight() const { return Fullscreen ? ScreenHeight : WindowHeight; }

    void Queue(const QueuedKey& key)
    {
        if (KeyCount == Keys.size()) {
            return;
        }
        Keys[(KeyFirst + KeyCount) % Keys.size()] = key;
        ++KeyCount;
    }

    void DropKeys() { KeyCount = 0; }

    void UpdateCanvas()
    {
        page::SetCanvasSize(ClientWidth(), ClientHeight());
        PaintPending = Shown;
    }

    void UpdateFullscreen()
    {
        // Full screen is the borderless maximised window, as on the desktop.
        const bool wanted = WindowState == TWindowState::wsMaximized && BorderStyle == TBorderStyle::bsNone;
        if (wanted == Fullscreen) {
            return;
        }
        Fullscreen = wanted;
        if (wanted) {
            ScreenWidth = std::max(page::ScreenWidth(), 1);
            ScreenHeight = std::max(page::ScreenHeight(), 1);
        }
        page::SetFullscreen(wanted);
        UpdateCanvas();
    }

    [[nodiscard]] bool Ended(const TApplication& application) const { return Closed || application.Terminated(); }
    [[nodiscard]] bool Scripted() const { return ScriptTicksLeft > 0 || ScriptNext < Script.size(); }

    void Run(TApplication& application, TForm& form);
    void RunScripted(TApplication& application, TForm& form);
    void HandleKeys(const TApplication& application, TForm& form);
    void SyncPacers(const TForm& form, int64_t nowUs);
    void RunDueTicks(TApplication& application, TForm& form);
    [[nodiscard]] int WaitMs(const TForm& form);

    static EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* user);
};

EM_BOOL WebHost::Impl::OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* user)
{
    auto& impl = *static_cast<Impl*>(user);
    if (impl.MessageOpen || !impl.Shown || impl.Scripted()) {
        return EM_FALSE;  // the dialog, or the page around the game, has the keys
    }
    const uint16_t key = VirtualKeyOfWeb(event->key, event->code);
    if (key == 0) {
        return EM_FALSE;
    }
    impl.Queue(QueuedKey{eventType == EMSCRIPTEN_EVENT_KEYDOWN, key,
                         TShiftState{event->shiftKey != 0, event->ctrlKey != 0, event->altKey != 0}});
    return GameKey(key) ? EM_TRUE : EM_FALSE;
}

void WebHost::Impl::Run(TApplication& application, TForm& form)
{
    Closed = false;
    DropKeys();
    Script = std::move(NextScript);
    NextScript.clear();
    ScriptNext = 0;
    ScriptTicksLeft = 0;
    Shown = true;
    UpdateCanvas();
    page::GameRunning(true);
    while (!Ended(application)) {
        if (Scripted()) {
            RunScripted(application, form);
            continue;
        }
        HandleKeys(application, form);
        if (Ended(application)) {
            break;
        }
        RunDueTicks(application, form);
        if (Ended(application)) {
            break;
        }
        // A paint comes when nothing else is waiting, and the requests made
        // meanwhile are answered by one paint.
        if (PaintPending) {
            PaintPending = false;
            form.DoPaint();
            continue;
        }
        emscripten_sleep(static_cast<unsigned>(WaitMs(form)));
    }
    Shown = false;
    Script.clear();
    ScriptNext = 0;
    ScriptTicksLeft = 0;
    page::GameRunning(false);
}

void WebHost::Impl::RunScripted(TApplication& application, TForm& form)
{
    // Only the script's paints are delivered, as in a replay.
    PaintPending = false;
    if (ScriptTicksLeft == 0) {
        TScriptedEvent event = Script[ScriptNext++];
        switch (event.Kind) {
        case TScriptedEvent::TKind::Tick:
            ScriptTicksLeft = event.Count;
            break;
        case TScriptedEvent::TKind::Paint:
            for (int64_t i = 0; i < event.Count && !Ended(application); ++i) {
                form.DoPaint();
            }
            break;
        case TScriptedEvent::TKind::KeyDown:
            form.DoKeyDown(event.Key, event.Shift);
            break;
        case TScriptedEvent::TKind::KeyUp:
            form.DoKeyUp(event.Key, event.Shift);
            break;
        case TScriptedEvent::TKind::Close:
            Closed = true;
            break;
        }
        if (!Scripted()) {
            DropKeys();
        }
        return;
    }
    for (int i = 0; i < ScriptedTicksPerWait && ScriptTicksLeft > 0 && !Ended(application); ++i) {
        --ScriptTicksLeft;
        for (TTimer* timer : form.Timers()) {
            if (timer->Enabled() && !Ended(application)) {
                form.DoTimer(*timer);
            }
        }
    }
    // The page draws what the ticks presented, and tests may look.
    emscripten_sleep(0);
}

void WebHost::Impl::HandleKeys(const TApplication& application, TForm& form)
{
    while (KeyCount > 0 && !Ended(application)) {
        QueuedKey event = Keys[KeyFirst];
        KeyFirst = (KeyFirst + 1) % Keys.size();
        --KeyCount;
        if (event.Down) {
            form.DoKeyDown(event.Key, event.Shift);
        } else {
            form.DoKeyUp(event.Key, event.Shift);
        }
    }
}

void WebHost::Impl::SyncPacers(const TForm& form, int64_t nowUs)
{
    const std::vector<TTimer*>& timers = form.Timers();
    if (Pacers.size() != timers.size()) {
        Pacers.resize(timers.size());
    }
    for (std::size_t i = 0; i < timers.size(); ++i) {
        Pacers[i].Follow(timers[i]->Enabled(), timers[i]->Interval(), timers[i]->Generation(), nowUs);
    }
}

void WebHost::Impl::RunDueTicks(TApplication& application, TForm& form)
{
    SyncPacers(form, NowMicros());
    for (std::size_t i = 0; i < Pacers.size() && !Ended(application); ++i) {
        const int64_t nowUs = NowMicros();
        if (!Pacers[i].IsDue(nowUs)) {
            continue;
        }
        Pacers[i].Fired(nowUs);
        form.DoTimer(*form.Timers()[i]);
        // The handler may have stopped, restarted or retimed any timer.
        SyncPacers(form, NowMicros());
    }
}

int WebHost::Impl::WaitMs(const TForm& form)
{
    const int64_t nowUs = NowMicros();
    SyncPacers(form, nowUs);
    int64_t earliest = -1;
    for (const TickPacer& pacer : Pacers) {
        if (pacer.Running() && (earliest < 0 || pacer.DueUs() < earliest)) {
            earliest = pacer.DueUs();
        }
    }
    if (earliest < 0) {
        return IdleWaitMs;
    }
    // Rounded up: waking before the tick is due would only mean waiting again.
    const int64_t waitUs = earliest - nowUs;
    return waitUs <= 0 ? 0 : static_cast<int>(std::min<int64_t>((waitUs + 999) / 1000, IdleWaitMs));
}

std::unique_ptr<WebHost> WebHost::Create()
{
    auto impl = std::make_unique<Impl>();
    impl->Text = CreateTextRenderer();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl.get(), EM_TRUE, &Impl::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl.get(), EM_TRUE, &Impl::OnKey);
    auto host = std::make_unique<WebHost>(std::move(impl));
    page::Attach(host.get());
    return host;
}

WebHost::WebHost(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}

WebHost::~WebHost()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    page::Attach(nullptr);
}

void WebHost::SetCaption(const std::string& caption)
{
    page::SetCaption(caption.c_str());
}

void WebHost::SetClientSize(int width, int height)
{
    FImpl->WindowWidth = std::max(width, 1);
    FImpl->WindowHeight = std::max(height, 1);
    if (!FImpl->Fullscreen) {
        FImpl->UpdateCanvas();
    }
}

void WebHost::SetBorderStyle(TBorderStyle style)
{
    FImpl->BorderStyle = style;
    FImpl->UpdateFullscreen();
}

void WebHost::SetPosition(TPosition /*position*/)
{
    // The page places the canvas.
}

void WebHost::SetWindowState(TWindowState state)
{
    FImpl->WindowState = state;
    FImpl->UpdateFullscreen();
}

TRect WebHost::BoundsRect() const
{
    // The canvas has no frame: the outer rectangle is the client area.
    return {0, 0, FImpl->ClientWidth(), FImpl->ClientHeight()};
}

void WebHost::SetBoundsRect(const TRect& bounds)
{
    SetClientSize(bounds.Width(), bounds.Height());
}

int WebHost::ClientWidth() const
{
    return FImpl->ClientWidth();
}

int WebHost::ClientHeight() const
{
    return FImpl->ClientHeight();
}

void WebHost::FillClientRect(const TRect& rect, TColor color)
{
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    page::Fill(rect.Left, rect.Top, rect.Width(), rect.Height(), RedOf(color), GreenOf(color), BlueOf(color));
}

void WebHost::StretchToClient(const TRect& dest, const TBitmap& source)
{
    const int w = source.Width();
    const int h = source.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    std::vector<uint8_t>& rgba = FImpl->Rgba;
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = source.ScanLine(y);
        for (int x = 0; x < w; ++x, in += TBitmap::BytesPerPixel, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
    page::Present(rgba.data(), w, h, dest.Left, dest.Top, dest.Width(), dest.Height());
}

void WebHost::ShowMessage(const std::string& text)
{
    FImpl->MessageOpen = true;
    page::ShowMessage(text.c_str());
    while (page::MessageOpen() && !FImpl->Closed) {
        emscripten_sleep(MessagePollMs);
    }
    if (page::MessageOpen()) {
        page::CloseMessage();
    }
    FImpl->MessageOpen = false;
    // Keys pressed and released while the box was open went to the box.
    FImpl->DropKeys();
    FImpl->PaintPending = FImpl->Shown;
}

void WebHost::Run(TApplication& application, TForm& mainForm)
{
    FImpl->Run(application, mainForm);
}

ITextRenderer* WebHost::Text()
{
    return FImpl->Text.get();
}

std::string WebHost::ExeName() const
{
    return FImpl->ExeName;
}

void WebHost::SetGameFolder(const std::string& folder)
{
    FImpl->ExeName = folder + (folder.ends_with('/') ? "" : "/") + "ulvaren";
}

void WebHost::RequestStart(const std::string& folder)
{
    RequestScriptedStart(folder, {});
}

void WebHost::RequestScriptedStart(const std::string& folder, std::vector<TScriptedEvent> events)
{
    FImpl->NextFolder = folder;
    FImpl->NextScript = std::move(events);
    FImpl->StartRequested = true;
    FImpl->Closed = true;
}

std::string WebHost::WaitForStart()
{
    while (!FImpl->StartRequested) {
        emscripten_sleep(IdleWaitMs);
    }
    FImpl->StartRequested = false;
    return FImpl->NextFolder;
}

void WebHost::LeftFullscreen()
{
    // The browser left full screen by itself (its own Escape, a refused
    // request): the game is told as if Alt+Enter had been pressed, so its
    // picture and its own record of the window follow.
    if (FImpl->Fullscreen) {
        FImpl->Queue(QueuedKey{true, vk::Return, TShiftState{false, false, true}});
        FImpl->Queue(QueuedKey{false, vk::Return, TShiftState{false, false, true}});
    }
}

void WebHost::PadKey(bool down, uint16_t key)
{
    if (FImpl->Shown && !FImpl->MessageOpen) {
        FImpl->Queue(QueuedKey{down, key, TShiftState{}});
    }
}

void WebHost::ToggleFullscreen()
{
    FImpl->Queue(QueuedKey{true, vk::Return, TShiftState{false, false, true}});
    FImpl->Queue(QueuedKey{false, vk::Return, TShiftState{false, false, true}});
}

std::string& WebHost::Scratch()
{
    return FImpl->Scratch;
}

}  // namespace ulvaren
