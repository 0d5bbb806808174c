// Playing a script back in the real window: the script's ticks are spent one
// on each tick of the game's own timer, and its keys and paints go to the
// game just before the tick they came before. While it lasts the keyboard
// reaches the game only for Escape and Alt+Enter, and the window's own paint
// requests not at all: either would take the game off the script's path.
// Once the script is used up the game goes on under the player's control.
#pragma once

#include "Script.h"
#include "platform/EventHook.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulvaren {

class TScriptPlayback final : public IEventHook {
public:
    explicit TScriptPlayback(std::vector<replay::TCommand> commands);

    [[nodiscard]] bool Finished() const { return FNext >= FCommands.size(); }

    bool AdmitKey(uint16_t key, TShiftState shift, bool down) override;
    bool AdmitPaint() override;
    bool TakeTick(TForm& form, TTimer& timer) override;

private:
    void Advance();

    std::vector<replay::TCommand> FCommands;
    std::size_t FNext = 0;  // the command under way
    int64_t FDone = 0;      // ticks or paints of it already delivered
};

}  // namespace ulvaren
