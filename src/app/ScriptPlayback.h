// SPDX-License-Identifier: MIT
// Playing a script back in the real window: the script's ticks are spent one
// on each tick of the game's own timer, and its keys and paints go to the
// game just before the tick they came before. While it lasts the keyboard
// reaches the game only for Alt+Enter and Escape, and the window's own paint
// requests not at all: either would take the game off the script's path.
// Escape ends the playback, so that the game's own ticks see it. A run of
// paints or keys too long for one tick is handed over in portions across the
// timer's ticks. Once the script is used up the game goes on under the
// player's control.
#pragma once

#include "Script.h"
#include "ScriptSource.h"
#include "platform/EventHook.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ulvaren {

class TScriptPlayback final : public IEventHook {
public:
    explicit TScriptPlayback(std::vector<replay::TCommand> commands);
    // Commands taken from the source as they are played.
    explicit TScriptPlayback(std::unique_ptr<replay::TCommandSource> source);

    [[nodiscard]] bool Finished() const { return !FSource; }

    // The most paints and keys one tick of the timer hands the game before
    // its own tick; the rest of them take the timer's next ticks.
    static constexpr int EventsPerTick = 64;

    bool AdmitKey(uint16_t key, TShiftState shift, bool down) override;
    bool AdmitPaint() override;
    bool TakeTick(TForm& form, TTimer& timer) override;

private:
    void Advance();

    std::unique_ptr<replay::TCommandSource> FSource;  // none once the script is over
    replay::TCommand FCommand;                        // the command under way
    int64_t FDone = 0;  // ticks or paints of it already delivered
};

}  // namespace ulvaren
