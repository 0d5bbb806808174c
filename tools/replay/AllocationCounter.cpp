// SPDX-License-Identifier: MIT
// The replaced global allocation functions. They live alone in this file so
// that no caller is compiled together with them.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int64_t> Allocations{0};
}

namespace ulvaren::replay {

int64_t AllocationCount()
{
    return Allocations.load(std::memory_order_relaxed);
}

}  // namespace ulvaren::replay

void* operator new(std::size_t size)
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept
{
    std::free(block);
}
