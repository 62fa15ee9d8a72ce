#pragma once
// Counts the heap allocations of a measured stretch: include in one source file of a benchmark,
// set gCounting around the stretch and read gAllocations.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> gAllocations{0};
inline std::atomic<bool> gCounting{false};
}  // namespace bench

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (bench::gCounting.load(std::memory_order_relaxed)) bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
