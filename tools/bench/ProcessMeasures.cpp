// Reading the kernel's accounts of this process.
#include "ProcessMeasures.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace ulvaren::bench {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Turns a timeval into seconds, e.g. 2 s and 500000 µs give 2.5.
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    // User and system time are summed, so time the process spent in system calls counts as well.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int64_t PeakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            // A status line such as "VmHWM:    12345 kB" gives 12345: stoll skips the leading
            // blanks and stops at " kB".
            return std::stoll(line.substr(6));
        }
    }
    // This is reached when /proc cannot be read or has no VmHWM line; on Linux, ru_maxrss is also
    // counted in kilobytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double MillisecondsSinceProcessStart()
{
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name in brackets may hold spaces; the fields after it do not.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // close + 2 skips the ')' and the space after it, so the first word read is the state field.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // After the name: state is field 3 of the line, start time field 22.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    // The loop reads fields 3 to 21, which is 19 words, so the next number read is field 22: the
    // start time in clock ticks since boot.
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) {
        return -1;
    }
    timespec now{};
    // CLOCK_BOOTTIME counts from boot, like the start time, including time spent suspended, so the
    // two can be subtracted.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    // The start time is converted from ticks to milliseconds, e.g. 250000 ticks at 100 ticks a
    // second are 2500000 ms.
    return nowMs - static_cast<double>(startTicks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TickSpread SpreadOf(const std::vector<int64_t>& tickMicros, uint32_t intervalMs)
{
    TickSpread spread;
    // With fewer than two ticks there is no period, and every field stays 0.
    if (tickMicros.size() < 2) {
        return spread;
    }
    std::vector<int64_t> periods;
    periods.reserve(tickMicros.size() - 1);
    for (std::size_t i = 1; i < tickMicros.size(); ++i) {
        periods.push_back(tickMicros[i] - tickMicros[i - 1]);
    }
    spread.Periods = periods.size();
    // The sum of the periods telescopes to last minus first, e.g. ticks at 0, 10000 and 30000 µs
    // give 30000 / 2 / 1000 = 15 ms.
    spread.MeanMs = static_cast<double>(tickMicros.back() - tickMicros.front()) / static_cast<double>(periods.size()) / 1e3;
    spread.MadeUp = static_cast<int>(std::count_if(periods.begin(), periods.end(), [&](int64_t p) {
        // An interval of 10 ms makes the limit 5000 µs.
        return p < static_cast<int64_t>(intervalMs) * 1000 / 2;
    }));
    std::sort(periods.begin(), periods.end());
    spread.ShortestMs = static_cast<double>(periods.front()) / 1e3;
    spread.LongestMs = static_cast<double>(periods.back()) / 1e3;
    // The smallest period that at least 99 % of the periods do not exceed.
    const std::size_t rank = (periods.size() * 99 + 99) / 100;
    // The rank is 99n/100 rounded up: 100 periods give rank 99, which is index 98, and 10 periods
    // give rank 10, the longest.
    spread.P99Ms = static_cast<double>(periods[std::min(rank, periods.size()) - 1]) / 1e3;
    return spread;
}

}  // namespace ulvaren::bench
