// SPDX-License-Identifier: MIT
// Playing a script back against the game's own timer.
#include "app/ScriptPlayback.h"

#include "platform/Application.h"
#include "platform/Form.h"

namespace ulvaren {

TScriptPlayback::TScriptPlayback(std::vector<replay::TCommand> commands)
    : TScriptPlayback(std::make_unique<replay::TCommandList>(std::move(commands)))
{
}

TScriptPlayback::TScriptPlayback(std::unique_ptr<replay::TCommandSource> source) : FSource(std::move(source))
{
    FDone = 0;
    if (!FSource->Next(FCommand)) {
        FSource.reset();
    }
}

bool TScriptPlayback::AdmitKey(uint16_t key, TShiftState shift, bool down)
{
    if (Finished()) {
        return true;
    }
    if (key == vk::Escape) {
        // The player wants out: the game is his again, so that its own ticks
        // see the Escape however long the script would still have run.
        if (down) {
            FSource.reset();
        }
        return true;
    }
    // Only the press of Alt+Enter acts; its release would clear an Enter the
    // script may be holding.
    return key == vk::Return && shift.Alt && down;
}

bool TScriptPlayback::AdmitPaint()
{
    return Finished();
}

bool TScriptPlayback::TakeTick(TForm& form, TTimer& timer)
{
    TApplication& application = form.Application();
    // However many paints or keys the script has before its next tick, one
    // tick of the timer hands the game only a portion of them; the rest wait
    // for the next, so that the window's own events (Escape, closing it)
    // come through in between.
    int portion = 0;
    while (!Finished() && !application.Terminated()) {
        if (portion == EventsPerTick) {
            return true;
        }
        ++portion;
        // Taking the next command overwrites this one: what a case needs of
        // it is read before it advances.
        const replay::TCommand& command = FCommand;
        switch (command.Kind) {
        case replay::TCommandKind::Tick:
            if (++FDone >= command.Count) {
                Advance();
            }
            form.DeliverTimer(timer);
            return true;
        case replay::TCommandKind::Paint:
            if (++FDone >= command.Count) {
                Advance();
            }
            form.DeliverPaint();
            break;
        case replay::TCommandKind::Down: {
            uint16_t key = command.Key;
            const bool alt = command.Alt;
            Advance();
            form.DeliverKeyDown(key, TShiftState{false, false, alt});
            break;
        }
        case replay::TCommandKind::Up: {
            uint16_t key = command.Key;
            Advance();
            form.DeliverKeyUp(key, TShiftState{});
            break;
        }
        case replay::TCommandKind::Close:
            Advance();
            application.WindowClosed();
            return true;
        case replay::TCommandKind::Dump:
        case replay::TCommandKind::Shot:
            // Pictures are the replay tool's business; a watched game writes none.
            Advance();
            break;
        }
    }
    return application.Terminated();
}

void TScriptPlayback::Advance()
{
    FDone = 0;
    if (!FSource->Next(FCommand)) {
        FSource.reset();
    }
}

}  // namespace ulvaren
