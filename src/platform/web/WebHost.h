// SPDX-License-Identifier: MIT
// The browser backend: a canvas in the page, the page's key events, ticks
// paced on the browser's clock, and the message box as a modal dialog of the
// page. The program waits (for the next tick, for OK) by handing control back
// to the browser, so the game's code runs unchanged, one handler at a time.
#pragma once

#include "platform/Host.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ulvaren {

// One step of scripted input: ticks, paints and keys delivered in order,
// regardless of the clock, as the replay runner delivers them.
struct TScriptedEvent {
    enum class TKind : uint8_t { Tick, Paint, KeyDown, KeyUp, Close };
    TKind Kind = TKind::Tick;
    int64_t Count = 1;  // ticks or paints
    uint16_t Key = 0;
    TShiftState Shift;
};

class WebHost final : public IHost {
    struct Impl;

public:
    // Registers for the page's key and full-screen events.
    static std::unique_ptr<WebHost> Create();

    explicit WebHost(std::unique_ptr<Impl> impl);
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;
    ~WebHost() override;

    void SetCaption(const std::string& caption) override;
    void SetClientSize(int width, int height) override;
    void SetBorderStyle(TBorderStyle style) override;
    void SetPosition(TPosition position) override;
    void SetWindowState(TWindowState state) override;
    [[nodiscard]] TRect BoundsRect() const override;
    void SetBoundsRect(const TRect& bounds) override;
    [[nodiscard]] int ClientWidth() const override;
    [[nodiscard]] int ClientHeight() const override;
    void FillClientRect(const TRect& rect, TColor color) override;
    void StretchToClient(const TRect& dest, const TBitmap& source) override;
    void ShowMessage(const std::string& text) override;
    void Run(TApplication& application, TForm& mainForm) override;
    ITextRenderer* Text() override;
    [[nodiscard]] std::string ExeName() const override;

    // The game folder of the next run: the executable stands in it.
    void SetGameFolder(const std::string& folder);
    // The page asks for a game in folder: a running one is closed first, as
    // if its window were closed.
    void RequestStart(const std::string& folder);
    // As RequestStart, with words for the program on how to start that game,
    // as a command line gives them on the desktop; StartWords has them until
    // the next request.
    void RequestStart(const std::string& folder, const std::string& words);
    [[nodiscard]] const std::string& StartWords() const;
    // As RequestStart, with the next game driven by events instead of the
    // clock and the keyboard until they are used up; then the game goes on
    // as usual.
    void RequestScriptedStart(const std::string& folder, std::vector<TScriptedEvent> events);
    // Waits, handing control to the browser, until the page asks for a game;
    // returns its folder.
    std::string WaitForStart();
    // The page's full-screen button: the game's own Alt+Enter.
    void ToggleFullscreen();
    // A gamepad's button or stick, standing for the key of that code.
    void PadKey(bool down, uint16_t key);
    // Every key and pad button held is let go, as when a desktop window
    // loses the focus.
    void ReleaseKeys();
    // The player's pause (the Pause key, P, the page's button): no tick runs
    // and the picture stays until the game goes on.
    void SetPaused(bool paused);
    [[nodiscard]] bool Paused() const;
    // Runs action once, when the running game first hands control back to
    // the browser: its first picture is on the canvas by then. Work the
    // picture does not need waits for it.
    void AfterFirstPicture(std::function<void()> action);
    // A notice the desktop writes to standard error, shown on the page.
    void ShowNotice(const std::string& text);
    // The browser has left full screen without the game asking.
    void LeftFullscreen();
    // Text kept for the page to read until the next call.
    std::string& Scratch();

private:
    std::unique_ptr<Impl> FImpl;
};

}  // namespace ulvaren
