// SPDX-License-Identifier: MIT
// The allocator's entry points, replaced for this program alone: each passes
// on to the C library's own and, while counting is on, counts. A replacement
// has no object to live in, so the counts are process-wide state.
#include "MallocCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef __GLIBC__
// The C library's allocator under its own names, so that malloc itself can be
// replaced too.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}
#define ULVAREN_C_ALLOCATOR_COUNTED
#endif
// Elsewhere (Windows' C run-time) malloc stays the library's: only operator
// new is counted, and the C libraries' own calls read as none.

namespace {

std::atomic<bool> counting{false};
std::atomic<uint64_t> cxxCalls{0};
std::atomic<uint64_t> cCalls{0};
std::atomic<uint64_t> cBytes{0};

}  // namespace

// A sanitizer build owns the allocator: memory it hands out must go back to
// it, so nothing is replaced there and the counts stay at zero.
#ifndef ULVAREN_ALLOCATOR_TAKEN

namespace {

void* RawMalloc(std::size_t size)
{
#ifdef ULVAREN_C_ALLOCATOR_COUNTED
    return __libc_malloc(size);
#else
    return std::malloc(size);
#endif
}

void RawFree(void* block)
{
#ifdef ULVAREN_C_ALLOCATOR_COUNTED
    __libc_free(block);
#else
    std::free(block);
#endif
}

void* NewBlock(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed)) {
        cxxCalls.fetch_add(1, std::memory_order_relaxed);
    }
    void* block = RawMalloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

#ifdef ULVAREN_C_ALLOCATOR_COUNTED
namespace {

void CountC(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed)) {
        cCalls.fetch_add(1, std::memory_order_relaxed);
        cBytes.fetch_add(size, std::memory_order_relaxed);
    }
}

}  // namespace

extern "C" {

void* malloc(std::size_t size)
{
    CountC(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    CountC(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    CountC(size);
    return __libc_realloc(block, size);
}

void free(void* block)
{
    __libc_free(block);
}

}  // extern "C"
#endif  // ULVAREN_C_ALLOCATOR_COUNTED

void* operator new(std::size_t size)
{
    return NewBlock(size);
}

void* operator new[](std::size_t size)
{
    return NewBlock(size);
}

void operator delete(void* block) noexcept
{
    RawFree(block);
}

void operator delete[](void* block) noexcept
{
    RawFree(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    RawFree(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    RawFree(block);
}

#endif  // ULVAREN_ALLOCATOR_TAKEN

namespace ulvaren::bench {

void StartCountingAllocations()
{
    cxxCalls = 0;
    cCalls = 0;
    cBytes = 0;
    counting = true;
}

AllocationCount StopCountingAllocations()
{
    counting = false;
    return {cxxCalls.load(), cCalls.load(), cBytes.load()};
}

}  // namespace ulvaren::bench
