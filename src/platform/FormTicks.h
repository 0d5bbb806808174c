// SPDX-License-Identifier: MIT
// The form's timers on a monotonic clock: which ticks are due, delivering
// them, and how long an event loop may wait for the next. Every backend's
// loop keeps one; the backend brings its clock and what follows a tick.
#pragma once

#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/TickPacer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulvaren {

class FormTicks {
public:
    // Follows the form's timers: started, stopped, retimed.
    void Sync(const TForm& form, int64_t nowUs)
    {
        const std::vector<TTimer*>& timers = form.Timers();
        if (FPacers.size() != timers.size()) {
            FPacers.resize(timers.size());
        }
        for (std::size_t i = 0; i < timers.size(); ++i) {
            FPacers[i].Follow(timers[i]->Enabled(), timers[i]->Interval(), timers[i]->Generation(), nowUs);
        }
    }

    // Every timer starts a fresh period when next seen running.
    void Restart() { FPacers.clear(); }

    // Delivers each tick due by now(), calling afterTick() after each, until
    // ended() holds. now() is asked anew for every timer, as a tick takes time.
    template <class Now, class Ended, class AfterTick>
    void RunDue(TForm& form, Now now, Ended ended, AfterTick afterTick)
    {
        Sync(form, now());
        for (std::size_t i = 0; i < FPacers.size() && !ended(); ++i) {
            const int64_t nowUs = now();
            if (!FPacers[i].IsDue(nowUs)) {
                continue;
            }
            FPacers[i].Fired(nowUs);
            form.DoTimer(*form.Timers()[i]);
            afterTick();
            // The handler may have stopped, restarted or retimed any timer.
            Sync(form, now());
        }
    }

    // When the next tick of a running timer is due; -1 when none runs.
    [[nodiscard]] int64_t NextDueUs(const TForm& form, int64_t nowUs)
    {
        Sync(form, nowUs);
        int64_t earliest = -1;
        for (const TickPacer& pacer : FPacers) {
            if (pacer.Running() && (earliest < 0 || pacer.DueUs() < earliest)) {
                earliest = pacer.DueUs();
            }
        }
        return earliest;
    }

private:
    std::vector<TickPacer> FPacers;
};

}  // namespace ulvaren
