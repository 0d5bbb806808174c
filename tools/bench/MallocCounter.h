// SPDX-License-Identifier: MIT
// Counts the heap allocations of the process while counting is switched on:
// those made through C++'s operator new (this program's code, the standard
// library and any C++ library below, such as a graphics driver's compiler)
// apart from those the C libraries make directly (SDL, the X client library,
// the graphics driver).
#pragma once

#include <cstdint>

namespace ulvaren::bench {

struct AllocationCount {
    uint64_t CxxCalls = 0;  // operator new
    uint64_t CCalls = 0;    // malloc, calloc and realloc called directly
    uint64_t CBytes = 0;
};

void StartCountingAllocations();
AllocationCount StopCountingAllocations();

}  // namespace ulvaren::bench
