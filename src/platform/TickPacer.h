// SPDX-License-Identifier: MIT
// When a timer's next tick is due. Pure arithmetic on a monotonic clock in
// microseconds, kept apart from the event loop so that its rules can be
// checked without a window or a real clock.
#pragma once

#include <cstdint>

namespace ulvaren {

class TickPacer {
public:
    // Follows the timer's settings. A timer that has just been enabled or has
    // had its interval changed (a new generation) starts a fresh period at now.
    void Follow(bool enabled, uint32_t intervalMs, uint64_t generation, int64_t nowUs)
    {
        if (!enabled) {
            FRunning = false;
            FGeneration = generation;
            return;
        }
        if (!FRunning || generation != FGeneration) {
            FRunning = true;
            FGeneration = generation;
            FIntervalUs = static_cast<int64_t>(intervalMs) * 1000;
            FDueUs = nowUs + FIntervalUs;
        }
    }

    [[nodiscard]] bool Running() const { return FRunning; }
    [[nodiscard]] int64_t DueUs() const { return FDueUs; }
    [[nodiscard]] bool IsDue(int64_t nowUs) const { return FRunning && nowUs >= FDueUs; }

    // The due tick is delivered at now. The next one keeps the beat, one
    // interval after this one was due, so that small lateness does not add up;
    // a tick more than half an interval late restarts the beat instead, so a
    // lost tick is never made up by one that follows hard on its heels.
    void Fired(int64_t nowUs)
    {
        if (nowUs - FDueUs > FIntervalUs / 2) {
            FDueUs = nowUs + FIntervalUs;
        } else {
            FDueUs += FIntervalUs;
        }
    }

private:
    bool FRunning = false;
    uint64_t FGeneration = 0;
    int64_t FIntervalUs = 0;
    int64_t FDueUs = 0;
};

}  // namespace ulvaren
