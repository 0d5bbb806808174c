// SPDX-License-Identifier: MIT
// The browser backend: window settings on the canvas, the message box as a
// dialog of the page, and the calls the page makes into the program.
#include "platform/web/WebHost.h"

#include "platform/Bitmap.h"
#include "platform/web/WebHostImpl.h"

#include <algorithm>

namespace ulvaren {

std::unique_ptr<WebHost> WebHost::Create()
{
    // Impl is built before the WebHost so its address can be given to the key callbacks as their
    // user data. Moving the unique_ptr into the WebHost leaves the object at that same address.
    auto impl = std::make_unique<Impl>();
    impl->Text = CreateTextRenderer();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl.get(), EM_TRUE, &Impl::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl.get(), EM_TRUE, &Impl::OnKey);
    auto host = std::make_unique<WebHost>(std::move(impl));
    // The page keeps this host pointer so its own calls (RequestStart, PadKey, ReleaseKeys and the
    // rest) reach this object. The destructor detaches it again.
    page::Attach(host.get());
    return host;
}

WebHost::WebHost(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}

WebHost::~WebHost()
{
    // The callbacks are unregistered before FImpl is destroyed, so no later key event gets the
    // freed Impl as its user data.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    page::Attach(nullptr);
}

void WebHost::SetCaption(const std::string& caption)
{
    FImpl->Caption = caption;
    FImpl->ShowCaption();
}

void WebHost::SetClientSize(int width, int height)
{
    // Sizes are clamped to at least 1, so SetClientSize(0, -5) gives 1 by 1. In full screen the
    // size is only stored, and the canvas takes it when full screen ends, because ClientWidth then
    // returns WindowWidth again.
    FImpl->WindowWidth = std::max(width, 1);
    FImpl->WindowHeight = std::max(height, 1);
    if (!FImpl->Fullscreen) {
        FImpl->UpdateCanvas();
    }
}

void WebHost::SetBorderStyle(TBorderStyle style)
{
    FImpl->BorderStyle = style;
    // Full screen needs both wsMaximized and bsNone. Each setter checks the pair again, so it does
    // not matter which of the two the game sets first.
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
    // Only the width and height are used; Left and Top are ignored, as SetPosition ignores the
    // position.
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
    FImpl->Presenter.Fill(rect, color);
}

void WebHost::StretchToClient(const TRect& dest, const TBitmap& source)
{
    FImpl->Presenter.Stretch(dest, source);
}

void WebHost::ShowMessage(const std::string& text)
{
    // This is set before the dialog opens, so OnKey and PadKey leave keys to the dialog from the
    // first moment.
    FImpl->MessageOpen = true;
    page::ShowMessage(text.c_str());
    // Each pass hands control back to the browser for 20 ms. The loop also ends when Closed is
    // set, for example by a new start request, and then the box is closed from this side.
    while (page::MessageOpen() && !FImpl->Closed) {
        emscripten_sleep(MessagePollMs);
    }
    if (page::MessageOpen()) {
        page::CloseMessage();
    }
    FImpl->MessageOpen = false;
    // Keys pressed and released while the box was open went to the box.
    FImpl->DropKeys();
    // A repaint is asked for only while a game is showing.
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
    // "/games/a" becomes "/games/a/ulvaren", and "/games/a/" gives the same result without a
    // doubled slash.
    FImpl->ExeName = folder + (folder.ends_with('/') ? "" : "/") + "ulvaren";
}

void WebHost::RequestStart(const std::string& folder)
{
    RequestScriptedStart(folder, {});
}

void WebHost::RequestStart(const std::string& folder, const std::string& words)
{
    // The words are stored after the call because RequestScriptedStart clears NextWords.
    RequestScriptedStart(folder, {});
    FImpl->NextWords = words;
}

const std::string& WebHost::StartWords() const
{
    return FImpl->NextWords;
}

void WebHost::RequestScriptedStart(const std::string& folder, std::vector<TScriptedEvent> events)
{
    FImpl->NextFolder = folder;
    FImpl->NextWords.clear();
    FImpl->NextScript = std::move(events);
    FImpl->StartRequested = true;
    // Closed makes Ended true, so a running loop in Run stops, and Wake cuts short an idle wait.
    // WaitForStart then sees StartRequested.
    FImpl->Closed = true;
    page::Wake();
}

std::string WebHost::WaitForStart()
{
    while (!FImpl->StartRequested) {
        // This checks every 50 ms. It clears the flag before returning, so the next call waits for
        // a new request.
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
        // The Return key goes down and then up with only Alt set. This happens only while in full
        // screen, so a game that has already left full screen is not sent back into it.
        FImpl->Queue(QueuedKey{true, vk::Return, TShiftState{false, false, true}});
        FImpl->Queue(QueuedKey{false, vk::Return, TShiftState{false, false, true}});
    }
}

void WebHost::PadKey(bool down, uint16_t key)
{
    // Pad input goes through the same pause handling as the keyboard, with repeat false, so each
    // press of a pad button mapped to Pause or P toggles the pause.
    if (FImpl->Shown && !FImpl->MessageOpen && !FImpl->TakePauseKey(key, down, false)) {
        FImpl->Queue(QueuedKey{down, key, TShiftState{}});
    }
}

void WebHost::ReleaseKeys()
{
    // Queued keys are dropped. On its next pass, HandleKeys sends a key-up for every key recorded
    // as held.
    FImpl->DropKeys();
    FImpl->ReleasePending = true;
    page::Wake();
}

void WebHost::SetPaused(bool paused)
{
    // A pause request is ignored when no game is shown, or while scripted input remains.
    if (FImpl->Shown && !FImpl->Scripted()) {
        FImpl->SetPaused(paused);
        page::Wake();
    }
}

bool WebHost::Paused() const
{
    return FImpl->Paused;
}

void WebHost::AfterFirstPicture(std::function<void()> action)
{
    // This replaces any action not yet run. Run clears it when the game ends, so it never carries
    // over to the next game.
    FImpl->AfterPicture = std::move(action);
}

void WebHost::ShowNotice(const std::string& text)
{
    page::Notice(text.c_str());
}

void WebHost::ToggleFullscreen()
{
    // Unlike LeftFullscreen, this is queued in either state. Queue drops it silently if all 64
    // slots are taken.
    FImpl->Queue(QueuedKey{true, vk::Return, TShiftState{false, false, true}});
    FImpl->Queue(QueuedKey{false, vk::Return, TShiftState{false, false, true}});
}

std::string& WebHost::Scratch()
{
    return FImpl->Scratch;
}

}  // namespace ulvaren
