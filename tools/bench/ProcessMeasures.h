// What the process has cost so far, as the kernel counts it, and the spread
// of a run of tick times.
#pragma once

#include <cstdint>
#include <vector>

namespace ulvaren::bench {

// Processor time of every thread of the process, user and system, in seconds.
double CpuSeconds();
// The most memory the process has held resident so far, in KiB.
int64_t PeakResidentKiB();
// Milliseconds since the kernel started the process (to about 10 ms: the
// kernel keeps the start in clock ticks); -1 where that cannot be read.
double MillisecondsSinceProcessStart();

struct TickSpread {
    std::size_t Periods = 0;
    double MeanMs = 0;
    double P99Ms = 0;
    double ShortestMs = 0;
    double LongestMs = 0;
    int MadeUp = 0;  // ticks less than half a period after the one before
};

// The periods between consecutive tick times (microseconds, ascending) of a
// timer of intervalMs.
TickSpread SpreadOf(const std::vector<int64_t>& tickMicros, uint32_t intervalMs);

}  // namespace ulvaren::bench
