// SPDX-License-Identifier: MIT
// Progress of a long check.
#include "CheckProgress.h"

#include <utility>

namespace ulvaren::tools {

CheckProgress::CheckProgress(Report report, Clock::duration interval)
    : FReport(std::move(report)), FInterval(interval), FLast(Clock::now())
{
}

void CheckProgress::ScreenDone(const std::string& file, std::size_t done, std::size_t total)
{
    if (!FReport) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now - FLast < FInterval) {
        return;
    }
    FLast = now;
    FReport(file + ": " + std::to_string(done) + " of " + std::to_string(total) + " screens checked");
}

}  // namespace ulvaren::tools
