// SPDX-License-Identifier: MIT
// The browser backend's event loop: the page's key events, the player's
// pause, ticks paced on the browser's clock, and scripted input. The program
// waits by handing control back to the browser; it never spins.
#include "platform/Timer.h"
#include "platform/web/WebHostImpl.h"
#include "platform/web/WebKeys.h"

#include <emscripten.h>

#include <algorithm>

namespace ulvaren {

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
    if (impl.TakePauseKey(key, eventType == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0)) {
        return EM_TRUE;
    }
    impl.Queue(QueuedKey{eventType == EMSCRIPTEN_EVENT_KEYDOWN, key,
                         TShiftState{event->shiftKey != 0, event->ctrlKey != 0, event->altKey != 0}});
    return GameKey(key) ? EM_TRUE : EM_FALSE;
}

// The Pause key, and P, which nothing of the game reads, pause and go on.
// While paused, keys pressed are held back, so nothing the game would act on
// at once (Alt+Enter) changes the picture; releases still reach the form, so
// a key let go while paused is not left held. True when the form must not see
// the key event.
bool WebHost::Impl::TakePauseKey(uint16_t key, bool down, bool repeat)
{
    if (key == VkPause || key == 'P') {
        if (down && !repeat) {
            SetPaused(!Paused);
        }
        return true;
    }
    return Paused && down;
}

void WebHost::Impl::Run(TApplication& application, TForm& form)
{
    Closed = false;
    DropKeys();
    Held.reset();
    ReleasePending = false;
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
            // While paused the canvas keeps the last picture; the form's
            // paint would advance the world.
            if (!Paused) {
                form.DoPaint();
            }
            continue;
        }
        RunAfterPicture();
        if (Ended(application)) {
            break;
        }
        if (TicksIdle(form)) {
            // Ticks that would change nothing are let pass: the page sleeps
            // until a key or a call from the page comes.
            page::WaitForEvent(IdleTicksWaitMs);
        } else {
            emscripten_sleep(static_cast<unsigned>(WaitMs(form)));
        }
    }
    Shown = false;
    AfterPicture = nullptr;
    SetPaused(false);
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
    RunAfterPicture();
    emscripten_sleep(0);
}

void WebHost::Impl::Deliver(QueuedKey event, TForm& form)
{
    if (event.Key < Held.size()) {
        Held[event.Key] = event.Down;
    }
    if (event.Down) {
        form.DoKeyDown(event.Key, event.Shift);
    } else {
        form.DoKeyUp(event.Key, event.Shift);
    }
}

void WebHost::Impl::HandleKeys(const TApplication& application, TForm& form)
{
    if (ReleasePending) {
        // As the desktop does when its window loses the focus: a key let go
        // elsewhere would otherwise stay held here.
        ReleasePending = false;
        for (std::size_t key = 0; key < Held.size() && !Ended(application); ++key) {
            if (Held[key]) {
                Deliver(QueuedKey{false, static_cast<uint16_t>(key), TShiftState{}}, form);
            }
        }
    }
    while (KeyCount > 0 && !Ended(application)) {
        QueuedKey event = Keys[KeyFirst];
        KeyFirst = (KeyFirst + 1) % Keys.size();
        --KeyCount;
        Deliver(event, form);
    }
}

void WebHost::Impl::RunDueTicks(TApplication& application, TForm& form)
{
    if (Paused) {
        return;
    }
    Ticks.RunDue(form, NowMicros, [&] { return Ended(application); }, [] {});
}

bool WebHost::Impl::TicksIdle(const TForm& form) const
{
    return !Paused && KeyCount == 0 && !ReleasePending && form.TicksIdle && form.TicksIdle();
}

int WebHost::Impl::WaitMs(const TForm& form)
{
    if (Paused) {
        return IdleWaitMs;
    }
    const int64_t nowUs = NowMicros();
    const int64_t earliest = Ticks.NextDueUs(form, nowUs);
    if (earliest < 0) {
        return IdleWaitMs;
    }
    // Rounded up: waking before the tick is due would only mean waiting again.
    const int64_t waitUs = earliest - nowUs;
    return waitUs <= 0 ? 0 : static_cast<int>(std::min<int64_t>((waitUs + 999) / 1000, IdleWaitMs));
}

}  // namespace ulvaren
