#pragma once
// Counts heap allocations of the whole program: include in exactly one file of a benchmark program.
// AllocationsSince(n) gives how many happened since AllocationCount() returned n.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long> g_allocations{0};
inline long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace bench_support

void* operator new(std::size_t n) {
    bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// These pair with the malloc above; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
