// Playing a script back against the game's own timer.
#include "app/ScriptPlayback.h"

#include "platform/Application.h"
#include "platform/Form.h"

namespace ulvaren {

TScriptPlayback::TScriptPlayback(std::vector<replay::TCommand> commands) : FCommands(std::move(commands)) {}

bool TScriptPlayback::AdmitKey(uint16_t key, TShiftState shift, bool down)
{
    if (Finished() || key == vk::Escape) {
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
    while (!Finished() && !application.Terminated()) {
        const replay::TCommand& command = FCommands[FNext];
        switch (command.Kind) {
        case replay::TCommandKind::Tick:
            if (++FDone >= command.Count) {
                Advance();
            }
            form.DeliverTimer(timer);
            return true;
        case replay::TCommandKind::Paint:
            while (FDone < command.Count && !application.Terminated()) {
                ++FDone;
                form.DeliverPaint();
            }
            Advance();
            break;
        case replay::TCommandKind::Down: {
            uint16_t key = command.Key;
            Advance();
            form.DeliverKeyDown(key, TShiftState{false, false, command.Alt});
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
    ++FNext;
    FDone = 0;
}

}  // namespace ulvaren
