// SPDX-License-Identifier: MIT
// How far a long check has got, told once a second, so that a check of a
// huge level does not look hung; a check done within a second says nothing.
// The second is one of the check's own work (processor time), so that a
// short check on a busy machine stays as quiet as on an idle one.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace ulvaren::tools {

class CheckProgress {
public:
    // The processor time this program has used.
    struct Clock {
        using duration = std::chrono::microseconds;
        using time_point = std::chrono::time_point<Clock, duration>;
        static time_point now();
    };
    using Report = std::function<void(const std::string&)>;

    // Without a report, nothing is told.
    explicit CheckProgress(Report report, Clock::duration interval = std::chrono::seconds(1));

    // Starts the second anew: the game's own start-up before the check
    // proper is no part of it.
    void Begin() { FLast = Clock::now(); }

    // Called after each screen: tells where the check stands when a second
    // has passed since the start, or since it last told.
    void ScreenDone(const std::string& file, std::size_t done, std::size_t total);

private:
    Report FReport;
    Clock::duration FInterval;
    Clock::time_point FLast;
};

}  // namespace ulvaren::tools
