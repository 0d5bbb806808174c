// SPDX-License-Identifier: MIT
// Progress of a long check.
#include "CheckProgress.h"

#include <ctime>
#include <utility>

namespace ulvaren::tools {

// std::clock counts processor time in CLOCKS_PER_SEC ticks, scaled here to microseconds through a
// double. With CLOCKS_PER_SEC 1000000, a clock of 2500000 gives 2.5 s.
CheckProgress::Clock::time_point CheckProgress::Clock::now()
{
    const std::clock_t used = std::clock();
    return time_point(duration(static_cast<int64_t>(static_cast<double>(used) * 1e6 / CLOCKS_PER_SEC)));
}

CheckProgress::CheckProgress(Report report, Clock::duration interval)
    : FReport(std::move(report)), FInterval(interval), FLast(Clock::now())
{
}

void CheckProgress::ScreenDone(const std::string& file, std::size_t done, std::size_t total)
{
    // Without a report, returns before the clock is read.
    if (!FReport) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // With an interval of 1 s and screens done at 0.4, 0.9 and 1.3 s, only 1.3 reports; the next
    // report waits for 2.3 s.
    if (now - FLast < FInterval) {
        return;
    }
    FLast = now;
    FReport(file + ": " + std::to_string(done) + " of " + std::to_string(total) + " screens checked");
}

}  // namespace ulvaren::tools
