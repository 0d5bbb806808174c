// SPDX-License-Identifier: MIT
// A periodic tick on the user-interface thread. The backend's event loop
// delivers the ticks; a timer only says whether it runs and how often.
#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace ulvaren {

class TForm;

class TTimer : public TObject {
public:
    // The timer registers with its owner, whose event loop drives it.
    explicit TTimer(TForm& owner);

    [[nodiscard]] uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t milliseconds);

    [[nodiscard]] bool Enabled() const { return FEnabled; }
    // Disabling stops ticks at once; enabling starts a fresh period.
    void SetEnabled(bool enabled);

    // Bumped whenever the period restarts, so the loop can tell.
    [[nodiscard]] uint64_t Generation() const { return FGeneration; }

    TNotifyEvent OnTimer;

private:
    uint32_t FInterval = 1000;
    bool FEnabled = false;
    uint64_t FGeneration = 0;
};

}  // namespace ulvaren
