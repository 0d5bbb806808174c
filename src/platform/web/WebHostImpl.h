// SPDX-License-Identifier: MIT
// The browser backend's inside, shared by its window half (WebHost.cpp) and
// its event loop with the keys and the pause (WebLoop.cpp).
#pragma once

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPresenter.h"
#include "platform/FormTicks.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ulvaren {

constexpr int IdleWaitMs = 50;     // no timer runs: how often to look for events
constexpr int IdleTicksWaitMs = 1000;  // the ticks change nothing: the longest wait for an event
constexpr int MessagePollMs = 20;  // how often a waiting message box looks for OK
constexpr int ScriptedTicksPerWait = 16;  // scripted ticks run between two hand-overs to the browser
constexpr uint16_t VkPause = 19;
constexpr uint16_t VkPageUp = 33;
constexpr uint16_t VkHome = 36;

struct QueuedKey {
    bool Down = false;
    uint16_t Key = 0;
    TShiftState Shift;
};

inline int64_t NowMicros()
{
    return static_cast<int64_t>(emscripten_get_now() * 1000.0);
}

// Keys whose browser meaning (scrolling, activating a focused button, leaving
// the page's full screen) would fight the game's: the page never scrolls
// away from the picture while a game runs.
inline bool GameKey(uint16_t key)
{
    return key == vk::Return || key == vk::Escape || key == vk::Space || key == vk::Menu || key == VkPause ||
           (key >= VkPageUp && key <= VkHome) || (key >= vk::Left && key <= vk::Down) || key == 'Z' || key == 'P';
}

// The page's canvas, through the page's script.
class PageCanvas final : public IWebCanvas {
public:
    void Fill(const TRect& rect, TColor color) override
    {
        page::Fill(rect.Left, rect.Top, rect.Width(), rect.Height(), RedOf(color), GreenOf(color), BlueOf(color));
    }
    void Present(const uint8_t* rgba, int width, int height, const TRect& dest) override
    {
        page::Present(rgba, width, height, dest.Left, dest.Top, dest.Width(), dest.Height());
    }
};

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
    // The player's pause, a control of the page rather than of the game: no
    // tick runs and the picture stays as it was; see TakePauseKey.
    bool Paused = false;
    std::string Caption;
    // Keys the form was told are down and not yet told are up; let go all
    // at once when the page loses the focus.
    std::bitset<256> Held;
    bool ReleasePending = false;

    // Key events wait here until the loop runs again; a burst beyond the
    // queue's room is dropped rather than allocated for.
    std::array<QueuedKey, 64> Keys{};
    std::size_t KeyFirst = 0;
    std::size_t KeyCount = 0;

    FormTicks Ticks;
    PageCanvas Canvas;
    WebPresenter Presenter{Canvas};

    std::string NextFolder;
    std::string NextWords;
    bool StartRequested = false;
    std::vector<TScriptedEvent> NextScript;
    // Scripted input of the running game: what is left of it.
    std::vector<TScriptedEvent> Script;
    std::size_t ScriptNext = 0;
    int64_t ScriptTicksLeft = 0;
    std::string Scratch;
    std::function<void()> AfterPicture;

    [[nodiscard]] int ClientWidth() const { return Fullscreen ? ScreenWidth : WindowWidth; }
    [[nodiscard]] int ClientHeight() const { return Fullscreen ? ScreenHeight : WindowHeight; }

    void Queue(const QueuedKey& key)
    {
        if (KeyCount == Keys.size()) {
            return;
        }
        Keys[(KeyFirst + KeyCount) % Keys.size()] = key;
        ++KeyCount;
        page::Wake();
    }

    void DropKeys() { KeyCount = 0; }

    void UpdateCanvas()
    {
        page::SetCanvasSize(ClientWidth(), ClientHeight());
        Presenter.Invalidate();
        PaintPending = Shown;
    }

    // Called before each hand-over to the browser.
    void RunAfterPicture()
    {
        if (AfterPicture) {
            const std::function<void()> action = std::move(AfterPicture);
            AfterPicture = nullptr;
            action();
        }
    }

    void ShowCaption() { page::SetCaption((Paused ? Caption + " (paused)" : Caption).c_str()); }

    void SetPaused(bool paused)
    {
        if (paused == Paused) {
            return;
        }
        // The game goes on with a fresh beat, not with the ticks of the pause.
        Ticks.Restart();
        Paused = paused;
        page::Paused(paused);
        ShowCaption();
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
    void Deliver(QueuedKey event, TForm& form);
    bool TakePauseKey(uint16_t key, bool down, bool repeat);
    void RunDueTicks(TApplication& application, TForm& form);
    [[nodiscard]] int WaitMs(const TForm& form);
    [[nodiscard]] bool TicksIdle(const TForm& form) const;

    static EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* user);
};

}  // namespace ulvaren
