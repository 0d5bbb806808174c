// SPDX-License-Identifier: MIT
// Counts every allocation of the process that links it, for the benchmark and
// the tests that show an event allocates nothing. Never linked into the tool.
#pragma once

#include <cstdint>

namespace ulvaren::replay {

// Allocations through operator new since the program started.
int64_t AllocationCount();

}  // namespace ulvaren::replay
